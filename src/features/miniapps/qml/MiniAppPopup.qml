pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit

// A mini app's popup: its title when it has one, its message, and its buttons in the order
// the app gave them (plain text, a destructive one in the danger colour). A press closes with
// the button's id; any other way out closes with nothing.
Rectangle {
    id: dialog

    property string title
    property string message
    // [{id, label, destructive}]
    property var buttons: []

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
        }
        Text {
            id: messageText

            width: parent.width
            text: dialog.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.ts(15)
            color: Theme.tokens.text
        }
        Flow {
            width: parent.width + 16
            spacing: 8

            Repeater {
                model: dialog.buttons

                DialogButton {
                    id: choice

                    required property var modelData

                    text: choice.modelData.label
                    ink: choice.modelData.destructive ? (Theme.dark ? Theme.tokens.dangerStrong : Theme.tokens.danger) : Theme.tokens.link
                    onClicked: Nav.close(dialog, "" + choice.modelData.id)
                }
            }
        }
    }
}
