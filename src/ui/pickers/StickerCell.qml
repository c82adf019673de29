import QtQuick
import QtQuick.Controls
import Quorel.Ui

// One sticker of the sticker panel's grid.
Item {
    id: cell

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
                view.picked(cell.url, cell.mime, cell.emoji);
        }
    }

    ToolTip.visible: cellArea.containsMouse && emoji.length > 0
    ToolTip.text: emoji
    ToolTip.delay: 300
}
