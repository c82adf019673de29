import QtQuick
import Quorel.Ui

// The cover picture of an audio track, cropped to fill the box; without a usable cover
// (none, or not an inline "data:image/" picture) a music note on `backgroundAlt`. The box's
// size and clipping are the caller's.
//
//   TrackCover { width: 48; height: 48; cover: track.cover }
Item {
    id: cover

    property string cover

    GaplessImage {
        id: picture

        anchors.fill: parent
        source: Pictures.preview(cover.cover)
        fillMode: Image.PreserveAspectCrop
    }

    Rectangle {
        anchors.fill: parent
        visible: !picture.ready
        color: Theme.tokens.backgroundAlt

        Icon {
            anchors.centerIn: parent
            name: "music_note"
            variant: "round"
            size: Math.min(cover.width, cover.height) * 0.5
            color: Theme.tokens.textHint
        }
    }
}
