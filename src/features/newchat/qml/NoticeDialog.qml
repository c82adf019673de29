import QtQuick
import Quorel.Ui
import Quorel.Kit

// A message with one button, "Got it".
Rectangle {
    id: dialog

    property string message

    objectName: "noticeDialog"
    implicitWidth: Math.max(280, Math.min(400, messageText.implicitWidth + 48))
    implicitHeight: column.implicitHeight + 24 + 8
    color: Theme.theme.dialogBackground
    radius: Theme.theme.dialogRadius
    border.width: Theme.theme.dialogSide.width
    border.color: Theme.theme.dialogSide.color
    Accessible.role: Accessible.Dialog
    Accessible.name: message

    Column {
        id: column

        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16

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
        DialogButton {
            objectName: "noticeOk"
            anchors.right: parent.right
            anchors.rightMargin: -16
            text: S.t("Got it", "متوجه شدم")
            strong: true
            ink: Theme.tokens.link
            onClicked: Nav.close(dialog, true)
        }
    }
}
