import QtQuick
import Quorel.Ui

// Shown while files are dragged over the chat: a framed box 12 pixels inside the page with an
// upload icon and "Drop files to send". Pointer events pass through it.
Item {
    Rectangle {
        anchors.fill: parent
        anchors.margins: 12
        radius: 16
        border.width: 2
        border.color: Theme.tokens.accent
        color: Qt.rgba(Theme.tokens.background.r, Theme.tokens.background.g,
                       Theme.tokens.background.b, 0.88)

        Column {
            anchors.centerIn: parent
            spacing: 8

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "upload_file"
                size: 48
                color: Theme.tokens.accent
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: S.t("Drop files to send", "فایل‌ها را رها کنید تا ارسال شوند")
                font: Theme.ts(16, 600)
                color: Theme.tokens.text
            }
        }
    }
}
