import QtQuick
import Quorel.Ui

// The settings list's card of the signed-in user: the picture, the name, the phone and the
// @username (each line only when there is one, written left to right) and a QR-code mark. A
// tap anywhere on it runs `tapped`.
Item {
    id: card

    property string name
    property string phone
    property string username
    property string avatarUrl
    signal tapped

    width: parent ? parent.width : implicitWidth
    implicitWidth: 360
    implicitHeight: box.height + 16
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: card.tapped()

    Rectangle {
        id: box

        x: 14
        width: parent.width - 28
        height: Math.max(66, texts.implicitHeight) + 28
        radius: 20
        color: Theme.dark ? Qt.tint(Theme.tokens.background, Qt.rgba(1, 1, 1, 0.06))
                          : Theme.tokens.background
        border.width: Theme.dark ? 0 : 1
        border.color: Theme.tokens.separator

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.tokens.text
            opacity: mouse.pressed ? 0.08 : (mouse.containsMouse ? 0.04 : 0)
        }
        Avatar {
            id: picture

            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            size: 66
            name: card.name
            imageUrl: card.avatarUrl
        }
        Column {
            id: texts

            anchors.left: picture.right
            anchors.leftMargin: 14
            anchors.right: qr.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3

            Text {
                objectName: "cardName"
                width: parent.width
                text: card.name
                textFormat: Text.PlainText
                font: Theme.ts(18, 700)
                color: Theme.tokens.textHeading
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "cardPhone"
                visible: card.phone !== ""
                width: parent.width
                text: S.ltrIsolate(card.phone)
                textFormat: Text.PlainText
                font: Theme.ts(14)
                color: Theme.tokens.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "cardUsername"
                visible: card.username !== ""
                width: parent.width
                text: S.ltrIsolate(card.username)
                textFormat: Text.PlainText
                font: Theme.ts(14)
                color: Theme.tokens.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
            }
        }
        Icon {
            id: qr

            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "qr_code_2"
            variant: "round"
            size: 26
            color: Theme.tokens.accent
        }
        MouseArea {
            id: mouse

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: card.tapped()
        }
    }
}
