import QtQuick
import Quorel.Ui
import Quorel.Features.Rooms
import Quorel.Features.Chat

// One row of the result list (a row of SearchRowsModel): a section's title with its "Show
// all", a stored room as the chats list draws it, a server result, or a message.
Item {
    id: row

    required property int index
    required property string rowKind
    required property string section
    required property string title
    required property bool showAll
    required property var roomId
    required property var itemId
    required property string name
    required property string kind
    required property string avatarUrl
    required property string presence
    required property bool inCall
    required property bool muted
    required property bool unread
    required property var badge
    required property bool pinned
    required property int ticks
    required property string stamp
    required property bool mentions
    required property string verified
    required property string business
    required property bool locked
    required property string iconKind
    required property string previewKind
    required property string previewLabel
    required property string previewText
    required property bool selected
    required property string subtitle
    required property bool subtitleLtr
    required property string action
    required property string actionLabel
    required property bool actionBusy
    required property string roomType
    required property bool isBot
    required property var seq
    required property string author
    required property string body
    required property string time
    required property string roomName
    required property var attachments

    /// The list's wide layout (the chats list's row look).
    property bool wide: false
    property bool condensed: false
    property bool showAvatars: true

    signal activated(int index)
    signal actionPressed(int index)
    signal showAllPressed(string section)

    objectName: "searchRow:" + rowKind
    width: ListView.view ? ListView.view.width : 360
    height: loader.item ? loader.item.height : 0

    Loader {
        id: loader

        width: parent.width
        sourceComponent: row.rowKind === "title" ? titleRow
                         : row.rowKind === "chat" ? chatRow
                         : row.rowKind === "message" ? messageRow : resultRow
    }

    Component {
        id: titleRow

        Item {
            width: row.width
            height: 36

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: showAll.left
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.ts(13, 700)
                color: Theme.tokens.textSecondary
            }
            Text {
                id: showAll

                objectName: "showAll"
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                visible: row.showAll
                width: visible ? implicitWidth : 0
                text: S.t("Show all", "همه")
                textFormat: Text.PlainText
                font: Theme.ts(13, 600)
                color: Theme.tokens.accent
                Accessible.role: Accessible.Button
                Accessible.name: text

                TapHandler {
                    onTapped: row.showAllPressed(row.section)
                }
            }
        }
    }
    Component {
        id: chatRow

        RoomTile {
            width: row.width
            index: row.index
            roomId: row.roomId
            name: row.name
            kind: row.kind
            avatarUrl: row.avatarUrl
            presence: row.presence
            inCall: row.inCall
            muted: row.muted
            unread: row.unread
            badge: row.badge
            pinned: row.pinned
            ticks: row.ticks
            stamp: row.stamp
            mentions: row.mentions
            verified: row.verified
            business: row.business
            locked: row.locked
            iconKind: row.iconKind
            previewKind: row.previewKind
            previewLabel: row.previewLabel
            previewText: row.previewText
            selected: false
            wide: row.wide
            condensed: row.condensed
            showAvatars: row.showAvatars
            last: false
            onTapped: row.activated(row.index)
        }
    }
    Component {
        id: resultRow

        ResultRow {
            width: row.width
            height: implicitHeight
            title: row.title
            avatarUrl: row.avatarUrl
            verified: row.verified
            business: row.business
            subtitle: row.subtitle
            subtitleLtr: row.subtitleLtr
            roomType: row.roomType
            isBot: row.isBot
            actionLabel: row.actionLabel
            actionBusy: row.actionBusy
            onTapped: row.activated(row.index)
            onActionPressed: row.actionPressed(row.index)
        }
    }
    Component {
        id: messageRow

        ServerMessageTile {
            width: row.width
            height: implicitHeight
            author: row.author
            body: row.body
            time: row.time
            roomName: row.roomName
            attachments: row.attachments
            tappable: true
            onTapped: row.activated(row.index)
        }
    }
}
