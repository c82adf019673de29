import QtQuick
import Quorel.Features.Feed
import Quorel.Ui

// A post's pictures and videos: one fills the width (at most 440 high), several stand in a row
// that scrolls when they do not fit (PostMediaRow). A picture opens the media viewer with the
// post's media as its gallery; so does a video.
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

    component Cell: Item {
        id: cell

        property var cellData: ({})
        property int index: 0

        objectName: "post-media-cell"
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: Theme.tokens.surfaceMuted
        }
        PreviewedImage {
            anchors.fill: parent
            url: cell.cellData.picture
            preview: cell.cellData.preview
            decodeFor: cell.width
            radius: 14
        }
        Rectangle {
            visible: cell.cellData.playBadge === true
            anchors.centerIn: parent
            width: 44
            height: 44
            radius: 22
            color: Qt.rgba(0, 0, 0, 0.54)

            Icon {
                anchors.centerIn: parent
                name: "play_arrow"
                variant: "round"
                size: 30
                color: "white"
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: media.card.openMedia(cell.index)
        }
    }

    Loader {
        active: media.lone
        anchors.fill: parent
        sourceComponent: Cell {
            cellData: media.cells[0]
            index: 0
        }
    }
    Loader {
        active: media.cells.length > 1
        anchors.fill: parent
        sourceComponent: PostMediaRow {
            widths: media.row.widths
            end: media.row.end
            cell: Component {
                Cell {
                    cellData: media.cells[index]
                }
            }
        }
    }
}
