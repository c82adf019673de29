import QtQuick
import Quorel.Ui

// A marked stand-in for a screen that a later part of the application brings (the chats list,
// a chat, explore, apps, settings, ...). It names the screen so nobody takes it for the real one.
Rectangle {
    id: placeholder

    /// The screen it stands for.
    property string title
    /// A detail line (the room id, the address, ...).
    property string detail

    color: Theme.tokens.background

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 320)
        spacing: 8

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "construction"
            variant: "round"
            size: 40
            color: Theme.tokens.textHint
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: placeholder.title
            font: Theme.ts(17, 700)
            color: Theme.tokens.textHeading
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: S.t("Placeholder: this screen is not built yet", "جایگزین موقت: این صفحه هنوز ساخته نشده است")
            font: Theme.ts(12.5)
            color: Theme.tokens.textSecondary
        }
        Text {
            visible: placeholder.detail !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: placeholder.detail
            font: Theme.ts(12)
            color: Theme.tokens.textHint
        }
    }
}
