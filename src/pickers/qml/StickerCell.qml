import QtQuick
import Quorel.Ui

// One sticker of the sticker panel's grid.
Item {
    id: cell

    required property double stickerId
    required property string url
    required property string mime
    required property string emoji

    width: (GridView.view as GridView)?.cellWidth ?? 0
    height: width
    Accessible.role: Accessible.Button
    Accessible.name: emoji

    Rectangle {
        anchors.fill: parent
        anchors.rightMargin: 4
        anchors.bottomMargin: 4
        radius: 12
        color: cellArea.pressed ? Theme.tokens.selection : cellArea.containsMouse ? Theme.tokens.hover : "transparent"

        StickerImage {
            anchors.fill: parent
            anchors.margins: 4
            url: cell.url
            mime: cell.mime
            size: width
        }
    }

    MouseArea {
        id: cellArea

        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            const view = cell.GridView.view as StickerGrid;
            if (view)
                view.picked(cell.stickerId, cell.url, cell.mime, cell.emoji);
        }
    }

    KitToolTip {
        shown: cellArea.containsMouse && cell.emoji.length > 0
        delay: 300
        text: cell.emoji
    }
}
