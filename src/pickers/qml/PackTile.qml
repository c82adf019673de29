import QtQuick
import Quorel.Ui

// One pack of the sticker panel's strip.
Item {
    id: tile

    required property var packId
    required property string name
    required property bool gif
    required property string coverUrl
    required property string coverMime
    property bool selected: false
    signal chosen(var id)

    width: 48
    height: 48
    Accessible.role: Accessible.PageTab
    Accessible.name: name

    Rectangle {
        x: 2
        y: 4
        width: 44
        height: 40
        radius: 10
        color: tile.selected
               ? Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.14)
               : tileArea.containsMouse ? Theme.tokens.hover : "transparent"

        StickerImage {
            anchors.centerIn: parent
            visible: tile.coverUrl.length > 0
            url: tile.coverUrl
            mime: tile.coverMime
            size: 32
        }

        GifBadge {
            visible: tile.gif
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: -6
            anchors.bottomMargin: -4
        }
    }

    MouseArea {
        id: tileArea

        anchors.fill: parent
        hoverEnabled: true
        onClicked: tile.chosen(tile.packId)
    }

    KitToolTip {
        shown: tileArea.containsMouse
        delay: 400
        text: tile.name
    }
}
