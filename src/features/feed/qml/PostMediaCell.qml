import QtQuick
import Quorel.Features.Feed
import Quorel.Ui

// One picture or video of a post: its sized picture over the blurred preview (or the preview
// alone), cropped to fill, on the empty-picture colour; a video has a play badge. A tap opens
// the media viewer at it (a video plays in the explore viewer).
//
//   PostMediaCell { width: 248; height: 250; card: cardModel; cellData: card.media[0]; index: 0 }
Item {
    id: cell

    property PostCardModel card: null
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
        url: cell.cellData.picture ?? ""
        preview: cell.cellData.preview ?? ""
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
        onClicked: cell.card.openMedia(cell.index)
    }
}
