import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Explore

// The playback controls of an explore video page, in white, left to right: the seek line,
// then pause or play, the time left, the speed (a tap moves every explore video of the window
// to the next speed), the sound and full screen.
//
//   ExploreControls { player: video.player; fullScreen: vm.fullScreen; onToggleFull: ... }
Column {
    id: controls

    property ExploreVideoPlayer player
    property bool fullScreen: false

    signal toggleFull

    objectName: "explore-controls"
    spacing: 4
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    component ControlButton: Item {
        id: button

        property string icon
        property string tooltip
        signal clicked

        width: 40
        height: 36
        Accessible.role: Accessible.Button
        Accessible.name: tooltip
        Accessible.onPressAction: button.clicked()

        Icon {
            anchors.centerIn: parent
            name: button.icon
            size: 24
            color: "white"
        }
        MouseArea {
            id: area

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
        KitToolTip {
            shown: area.containsMouse
            delay: 600
            text: button.tooltip
        }
    }

    SeekLine {
        width: controls.width
        player: controls.player
    }
    Item {
        width: controls.width
        height: 36

        Row {
            height: parent.height

            ControlButton {
                objectName: "explore-pause"
                icon: controls.player && controls.player.paused ? "play_arrow" : "pause"
                tooltip: controls.player && controls.player.paused ? S.t("Play", "پخش")
                                                                   : S.t("Pause", "توقف")
                onClicked: controls.player.togglePause()
            }
            Item {
                width: 4
                height: 1
            }
            Text {
                objectName: "explore-time-left"
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: controls.player ? controls.player.timeLeft : ""
                textFormat: Text.PlainText
                font: Theme.ts(13, 600)
                color: "white"
            }
        }
        Row {
            anchors.right: parent.right
            height: parent.height

            Item {
                id: speed

                objectName: "explore-speed"
                width: 46
                height: 36
                Accessible.role: Accessible.Button
                Accessible.name: S.t("Playback speed", "سرعت پخش")
                Accessible.onPressAction: controls.player.cycleSpeed()

                Text {
                    objectName: "explore-speed-label"
                    anchors.centerIn: parent
                    text: controls.player ? controls.player.speedLabel : ""
                    textFormat: Text.PlainText
                    font: Theme.ts(14, 700)
                    color: "white"
                }
                MouseArea {
                    id: speedArea

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: controls.player.cycleSpeed()
                }
                KitToolTip {
                    shown: speedArea.containsMouse
                    delay: 600
                    text: S.t("Playback speed", "سرعت پخش")
                }
            }
            ControlButton {
                objectName: "explore-sound"
                icon: controls.player && controls.player.muted ? "volume_off" : "volume_up"
                tooltip: controls.player && controls.player.muted ? S.t("Unmute", "صدادار")
                                                                  : S.t("Mute", "بی‌صدا")
                onClicked: controls.player.toggleMute()
            }
            ControlButton {
                objectName: "explore-full"
                icon: controls.fullScreen ? "fullscreen_exit" : "fullscreen"
                tooltip: controls.fullScreen ? S.t("Exit full screen", "خروج از تمام‌صفحه")
                                             : S.t("Full screen", "تمام‌صفحه")
                onClicked: controls.toggleFull()
            }
        }
    }
}
