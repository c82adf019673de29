import QtQuick
import Quorel.Ui

// One picture of a pack's preview grid, as wide as its cell.
Item {
    id: cell

    required property string url
    required property string mime

    width: (GridView.view as GridView)?.cellWidth ?? 0
    height: width

    StickerImage {
        anchors.fill: parent
        anchors.margins: 3
        url: cell.url
        mime: cell.mime
        size: width
    }
}
