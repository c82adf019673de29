import QtQuick
import Quorel.Ui
import Quorel.Audio

// The player's views on one page: voice cards on a peer and an own bubble, and the
// now-playing bar wide and compact.
Rectangle {
    id: page

    property alias wideBar: wideBar
    property alias compactBar: compactBar
    property alias peerCard: peerCard

    width: 640
    height: 300
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        NowPlayingBar {
            id: wideBar

            width: 600
        }
        NowPlayingBar {
            id: compactBar

            width: 420
        }
        Row {
            anchors.left: parent.left
            spacing: 12

            Rectangle {
                width: 300
                height: 72
                radius: 14
                color: Theme.tokens.peerBubble

                VoiceCard {
                    id: peerCard

                    anchors.centerIn: parent
                    track: ({
                            "url": "https://files.test/t1.m4a",
                            "title": "Sara",
                            "subtitle": S.t("Voice message", "پیام صوتی"),
                            "duration_ms": 65000,
                            "waveform": null
                        })
                }
            }
            Rectangle {
                width: 300
                height: 72
                radius: 14
                color: Theme.tokens.ownBubble

                VoiceCard {
                    anchors.centerIn: parent
                    mine: true
                    name: "Morning rain.mp3"
                    track: ({
                            "url": "https://files.test/rain.mp3",
                            "title": "Morning rain.mp3",
                            "duration_ms": 215000
                        })
                }
            }
        }
    }
}
