import QtQuick
import Quorel.Ui
import Quorel.Kit

// The yes/no dialog: an optional title, the message, Cancel and the confirm button.
Rectangle {
    id: dialog

    property string title
    property string message
    property string confirmText
    property bool danger: false

    implicitWidth: Math.max(280, Math.min(400, Math.max(messageText.implicitWidth, titleText.implicitWidth) + 48))
    implicitHeight: column.implicitHeight + 24 + 8
    color: Theme.theme.dialogBackground
    radius: Theme.theme.dialogRadius
    border.width: Theme.theme.dialogSide.width
    border.color: Theme.theme.dialogSide.color
    Accessible.role: Accessible.Dialog
    Accessible.name: title || message

    Column {
        id: column

        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16

        Text {
            id: titleText

            visible: dialog.title !== ""
            width: parent.width
            text: dialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.ts(17, 600)
            color: Theme.tokens.textHeading
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            id: messageText

            width: parent.width
            text: dialog.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.ts(15)
            color: Theme.tokens.text
            horizontalAlignment: Text.AlignLeft
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: -16
            spacing: 8

            DialogButton {
                text: S.cancel
                onClicked: Nav.close(dialog, false)
            }
            DialogButton {
                text: dialog.confirmText
                strong: true
                ink: dialog.danger ? (Theme.dark ? Theme.tokens.dangerStrong : Theme.tokens.danger) : Theme.tokens.link
                onClicked: Nav.close(dialog, true)
            }
        }
    }
}
