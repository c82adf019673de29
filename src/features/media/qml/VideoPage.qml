import QtQuick
import QtMultimedia
import Quorel.Ui
import Quorel.Features.Media

// A video of the viewer: the blurred preview with a spinner while its player opens, then the
// picture with a play button while paused, an error icon when it cannot play; a click plays or
// pauses, a double click toggles full mode; the control bar below (play, position, progress,
// length, mute, full mode), left to right in both languages.
//
//   VideoPage { url: address; attachment: a; active: current; full: vm.full; onToggleFull: ... }
Item {
    id: page

    property string url
    property var attachment: ({})
    property bool active: false
    property bool full: false
    readonly property alias video: player
    signal toggleFull

    objectName: "videoPage"

    VideoPageModel {
        id: player

        url: page.url
        attachment: page.attachment
        active: page.active
    }

    Item {
        id: area

        objectName: "videoArea"
        anchors.fill: parent
        anchors.topMargin: page.full ? 0 : 64

        TapHandler {
            onSingleTapped: player.toggle()
            onDoubleTapped: page.toggleFull()
        }

        Item {
            id: box

            objectName: "videoBox"
            anchors.centerIn: parent
            width: Math.min(area.width, area.height * player.ratio)
            height: width / player.ratio

            VideoOutput {
                id: output

                anchors.fill: parent
                visible: player.ready
                Component.onCompleted: player.setVideoOutput(output)
            }
            SoftPreview {
                anchors.fill: parent
                visible: !player.ready
                preview: (page.attachment ?? {}).preview ?? ""
                fillMode: Image.PreserveAspectFit
            }
            Icon {
                objectName: "videoError"
                visible: player.failed
                anchors.centerIn: parent
                name: "error_outline"
                size: 48
                color: "white"
                opacity: 0.7
            }
            Spinner {
                objectName: "videoSpinner"
                visible: !player.ready && !player.failed
                anchors.centerIn: parent
            }
            Rectangle {
                objectName: "videoPlayButton"
                visible: player.ready && !player.playing
                anchors.centerIn: parent
                width: 72
                height: 72
                radius: 36
                color: Qt.rgba(0, 0, 0, 0.45)

                Icon {
                    anchors.centerIn: parent
                    name: "play_arrow"
                    variant: "round"
                    size: 48
                    color: "white"
                }
                TapHandler {
                    onTapped: player.toggle()
                }
            }
        }
    }

    ChromeFade {
        objectName: "videoControls"
        visible: player.ready
        shown: true
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: Math.min(900, page.width - 32)
        height: bar.height

        Rectangle {
            id: bar

            width: parent.width
            height: controls.height
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.54)

            Row {
                id: controls

                x: 6
                width: parent.width - 12
                LayoutMirroring.enabled: false

                ViewerButton {
                    objectName: "videoToggle"
                    icon: player.playing ? "pause" : "play_arrow"
                    tooltip: player.playing ? S.t("Pause", "توقف") : S.t("Play", "پخش")
                    onPressed: player.toggle()
                }
                Text {
                    objectName: "videoPosition"
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: player.positionText
                    textFormat: Text.PlainText
                    font: Theme.ts(12)
                    color: "white"
                }
                Item { width: 10; height: 1 }
                Item {
                    id: progress

                    objectName: "videoProgress"
                    readonly property real length: Math.max(1, player.duration)
                    width: Math.max(0, controls.width - x - 10 - lengthText.width - mute.width - fullButton.width)
                    height: parent.height

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 4
                        radius: 2
                        color: Qt.rgba(1, 1, 1, 0.12)
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width * Math.min(1, player.buffered / progress.length)
                        height: 4
                        radius: 2
                        color: Qt.rgba(1, 1, 1, 0.38)
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width * Math.min(1, player.position / progress.length)
                        height: 4
                        radius: 2
                        color: "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        anchors.topMargin: 12
                        anchors.bottomMargin: 12
                        function seekTo(x) {
                            player.seek(Math.max(0, Math.min(1, x / width)) * player.duration);
                        }
                        onPressed: mouse => seekTo(mouse.x)
                        onPositionChanged: mouse => { if (pressed) seekTo(mouse.x) }
                    }
                }
                Item { width: 10; height: 1 }
                Text {
                    id: lengthText

                    objectName: "videoDuration"
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: player.durationText
                    textFormat: Text.PlainText
                    font: Theme.ts(12)
                    color: "white"
                }
                ViewerButton {
                    id: mute

                    objectName: "videoMute"
                    icon: player.muted ? "volume_off" : "volume_up"
                    tooltip: player.muted ? S.t("Unmute", "صدادار") : S.t("Mute", "بی‌صدا")
                    onPressed: player.toggleMute()
                }
                ViewerButton {
                    id: fullButton

                    objectName: "videoFull"
                    icon: page.full ? "fullscreen_exit" : "fullscreen"
                    tooltip: page.full ? S.t("Exit full screen", "خروج از تمام‌صفحه")
                                       : S.t("Full screen", "تمام‌صفحه")
                    onPressed: page.toggleFull()
                }
            }
        }
    }
}
