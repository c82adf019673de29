import QtQuick
import Quorel.Features.Feed

// A post's pictures and videos: one fills the width (at most 440 high), several stand in a row
// that scrolls when they do not fit (PostMediaRow). A picture opens the media viewer with the
// post's media as its gallery; a video plays in the explore viewer (openPostVideo).
//
//   PostMedia { width: parent.width; card: cardModel }
Item {
    id: media

    required property PostCardModel card
    readonly property var cells: card.media
    readonly property bool lone: cells.length === 1
    readonly property var row: cells.length > 1
                               ? Feed.mediaRow(cells.map(c => c.ratio), width)
                               : ({ height: 0, widths: [], end: 0 })

    visible: cells.length > 0
    implicitHeight: cells.length === 0 ? 0
                    : lone ? Feed.loneHeight(cells[0].ratio, width) : row.height

    // The cell and the row are made only for a post that has them, and get their values then.
    Loader {
        active: media.lone
        anchors.fill: parent
        source: active ? "qrc:/Quorel/Features/Feed/PostMediaCell.qml" : ""
        onLoaded: {
            item.card = media.card
            item.cellData = Qt.binding(() => media.cells[0] ?? {})
        }
    }
    Loader {
        active: media.cells.length > 1
        anchors.fill: parent
        sourceComponent: PostMediaRow {}
        onLoaded: {
            item.card = media.card
            item.cells = Qt.binding(() => media.cells)
            item.widths = Qt.binding(() => media.row.widths)
            item.end = Qt.binding(() => media.row.end)
        }
    }
}
