import QtQuick
import Quorel.Ui

// A result of the server's directory: a 46 px avatar, the title line (the kind's icon for a
// bot, group or channel, the name in bold, the verified and business badges) over a muted
// subtitle, and the trailing button when there is one. The whole row is one tap target.
Item {
    id: row

    property string title
    property string avatarUrl
    property string verified
    property string business
    property string subtitle
    property bool subtitleLtr: false
    property string roomType
    property bool isBot: false
    property string actionLabel
    property bool actionBusy: false
    signal tapped
    signal actionPressed

    implicitHeight: 62
    Accessible.role: Accessible.Button
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        color: pointer.hovered ? Theme.tokens.hover : "transparent"
    }
    HoverHandler {
        id: pointer
    }
    TapHandler {
        onTapped: row.tapped()
    }

    // Anchored, not placed by x, so that a right-to-left layout mirrors the row.
    Avatar {
        id: avatar

        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        size: 46
        name: row.title
        imageUrl: row.avatarUrl
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: action.visible ? action.left : parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Row {
            id: titleLine

            width: parent.width
            spacing: 4

            RoomTypeIcon {
                id: typeIcon

                anchors.verticalCenter: parent.verticalCenter
                roomKind: row.isBot ? "" : row.roomType
                bot: row.isBot
                size: 16
                color: Theme.tokens.text
            }
            Text {
                objectName: "resultTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, Math.min(implicitWidth, titleLine.width - typeIcon.width - badges.width - 8))
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.ts(15, 700)
                color: Theme.tokens.text
            }
            Row {
                id: badges

                anchors.verticalCenter: parent.verticalCenter
                spacing: 3

                VerifiedBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    verified: row.verified
                    size: 16
                }
                BusinessBadgeIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    code: row.business
                    size: 16
                }
            }
        }
        Text {
            objectName: "resultSubtitle"
            visible: row.subtitle !== ""
            width: parent.width
            // From the start edge of the reading direction (mirrored in Persian); a public name
            // is laid out left to right, anything else in the interface's direction.
            text: row.subtitleLtr ? "\u2066" + row.subtitle + "\u2069"
                                  : (S.rtl ? "\u200f" : "") + row.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(13)
            color: Theme.tokens.textSecondary
        }
    }
    SmallAction {
        id: action

        objectName: "resultAction"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: row.actionLabel !== ""
        label: row.actionLabel
        busy: row.actionBusy
        onPressed: row.actionPressed()
    }
}
