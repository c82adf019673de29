import QtQuick
import Quorel.Ui

// The wide layout's detail pane with nothing open: the chat wallpaper, the product mark and
// "Select a conversation" on a glass label.
Item {
    id: pane

    property string wallpaper: "none"

    Wallpaper {
        id: wallpaperItem

        anchors.fill: parent
        name: pane.wallpaper
    }

    Column {
        anchors.centerIn: parent
        spacing: 18

        BrandMark {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 84
            opacity: 0.55
        }
        Glass {
            anchors.horizontalCenter: parent.horizontalCenter
            backdrop: wallpaperItem
            radius: height / 2
            shadow: false
            width: label.implicitWidth + 28
            height: label.implicitHeight + 12

            Text {
                id: label

                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: S.t("Select a conversation", "یک گفتگو را انتخاب کنید")
                font: Theme.ts(13.5, 600)
                color: Theme.tokens.text
            }
        }
    }
}
