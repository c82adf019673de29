import QtQuick
import Quorel.Ui

// One picture of an operator's pack: the picture in a rounded box, a round delete badge over
// the upper end corner and, when it has one, its emoji over the lower start corner.
Item {
    id: tile

    required property double stickerId
    required property string url
    required property string mime
    required property string emoji
    signal deleteAsked(double stickerId)

    objectName: "pack-sticker-" + stickerId
    width: 88
    height: 88

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.tokens.surfaceMuted

        StickerImage {
            anchors.fill: parent
            anchors.margins: 4
            url: tile.url
            mime: tile.mime
            size: 80
        }
    }
    Text {
        objectName: "pack-sticker-emoji-" + tile.stickerId
        visible: tile.emoji !== ""
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: -2
        anchors.bottomMargin: -2
        text: tile.emoji
        textFormat: Text.PlainText
        font.pixelSize: 16
    }
    Rectangle {
        objectName: "pack-sticker-delete-" + tile.stickerId
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: -6
        anchors.topMargin: -6
        width: 22
        height: 22
        radius: 11
        color: Theme.tokens.danger
        Accessible.role: Accessible.Button
        Accessible.name: S.t("Delete", "حذف")
        Accessible.onPressAction: tile.deleteAsked(tile.stickerId)

        Icon {
            anchors.centerIn: parent
            name: "close"
            size: 14
            color: "white"
        }
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: tile.deleteAsked(tile.stickerId)
        }
    }
}
