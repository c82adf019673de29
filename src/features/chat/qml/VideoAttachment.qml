import QtQuick
import Quorel.Ui

// A single video, not played here (the media viewer plays it): a box 325 wide as high as its
// ratio asks (at most 420), its corners rounded (8), on black; the blurred preview or the
// placeholder surface, a white play icon on a dark translucent circle and the length at the
// top leading corner.
//
//   VideoAttachment { attachment: a; height: choice.height; durationText: choice.durationText }
Item {
    id: video

    property var attachment: ({})
    property string preview
    property string durationText

    signal tapped

    implicitWidth: 325
    implicitHeight: 183

    Item {
        anchors.fill: parent
        layer.enabled: video.preview !== "" && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: RoundMask {
            radius: 8
        }

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: video.preview !== "" ? "black" : Theme.tokens.surfaceMuted
        }
        BlurredPreview {
            anchors.fill: parent
            visible: video.preview !== ""
            attachment: video.attachment
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 56
        height: 56
        radius: 28
        color: Qt.rgba(0, 0, 0, 0.45)

        Icon {
            anchors.centerIn: parent
            name: "play_arrow"
            variant: "round"
            size: 36
            color: "white"
        }
    }
    Rectangle {
        objectName: "videoDuration"
        visible: video.durationText !== ""
        x: LayoutMirroring.enabled ? parent.width - width - 8 : 8
        y: 8
        width: durationLabel.implicitWidth + 12
        height: durationLabel.implicitHeight + 4
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.55)

        Text {
            id: durationLabel

            anchors.centerIn: parent
            text: video.durationText
            textFormat: Text.PlainText
            font: Theme.ts(11, 500)
            color: "white"
        }
    }
    TapHandler {
        onTapped: video.tapped()
    }
}
