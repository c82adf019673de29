import QtQuick
import Quorel.Ui

// One row of the result list (a row of SearchRowsModel): a section's title with its "Show
// all", a stored room as the chats list draws it, a server result, or a message, each from a
// file of its own that reads this row (`entry`).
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
    required property bool previewRtl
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
    height: loader.height

    Loader {
        id: loader

        width: parent.width
    }

    // A row's kind is part of its key: it never changes under one delegate.
    Component.onCompleted: loader.setSource(row.rowKind === "title" ? "SearchTitleRow.qml"
                                            : row.rowKind === "chat" ? "SearchChatRow.qml"
                                            : row.rowKind === "message" ? "SearchMessageRow.qml"
                                            : "SearchServerRow.qml", { entry: row })
}
