import QtQuick
import Quorel.Ui
import Quorel.Features.Media

// The invite screen's header: the room's picture (tapped, shown large), its kind and name, and
// a muted subtitle laid out left to right. A small header of this screen's own, of the same
// look as the room pages' big header.
Column {
    id: header

    property string title
    property string avatarUrl
    property string subtitle
    property string kind

    spacing: 8

    Avatar {
        id: avatar

        objectName: "inviteAvatar"
        anchors.horizontalCenter: parent.horizontalCenter
        size: 120
        name: header.title
        imageUrl: header.avatarUrl

        MouseArea {
            anchors.fill: parent
            enabled: header.avatarUrl !== ""
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: Media.openAvatar(avatar, header.title, header.avatarUrl)
        }
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 4
        spacing: 6

        RoomTypeIcon {
            anchors.verticalCenter: parent.verticalCenter
            roomKind: header.kind
            size: 18
            visible: header.kind !== ""
        }
        Text {
            objectName: "inviteTitle"
            width: Math.min(implicitWidth, header.width - 24)
            text: header.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.ts(18, 700)
            color: Theme.tokens.textHeading
        }
    }
    Text {
        objectName: "inviteSubtitle"
        visible: header.subtitle !== ""
        width: parent.width
        text: header.subtitle
        textFormat: Text.PlainText
        LayoutMirroring.enabled: false
        horizontalAlignment: Text.AlignHCenter
        font: Theme.ts(14)
        color: Theme.tokens.textSecondary
    }
}
