pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Audio

// The player of one voice note or music file inside a message bubble: a round play/pause
// button, the waveform with its played part, and the time. Always left to right, 280 px wide.
//
//   VoiceCard {
//       track: ({ url: attachment.url, title: author, subtitle: S.t("Voice message", "پیام صوتی"),
//                 duration_ms: attachment.duration_ms, waveform: attachment.waveform })
//       mine: message.mine
//       queue: audioRun          // optional TrackQueueSource: the run of audio messages around
//   }
//
// A pressed track that fails to play within 20 s shows a toast.
Item {
    id: card

    /// The track's JSON form.
    property var track
    property bool mine: false
    property QtObject queue: null
    /// A label above the waveform (a music file's name); empty for voice notes.
    property string name

    readonly property color textColor: mine ? Theme.tokens.ownBubbleText : Theme.tokens.peerBubbleText
    readonly property alias model: model

    implicitWidth: 280
    implicitHeight: Math.max(42, column.implicitHeight)
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    VoiceCardModel {
        id: model

        track: card.track
        queue: card.queue
        onFailed: Nav.showToast(S.t("This audio could not be played.", "این فایل صوتی پخش نشد."))
    }

    Item {
        id: button

        objectName: "voice-play"
        width: 42
        height: 42
        anchors.verticalCenter: parent.verticalCenter
        Accessible.role: Accessible.Button
        Accessible.name: model.playing ? S.t("Pause", "توقف") : S.t("Play", "پخش")

        Rectangle {
            id: disc

            anchors.fill: parent
            radius: 21
            color: card.mine ? Qt.rgba(1, 1, 1, 0.18) : Theme.tokens.accent
        }

        // A music file's cover, made only for a track that has one.
        Repeater {
            model: card.model.cover !== "" ? 1 : 0

            RoundedCover {
                width: button.width
                height: button.height
                radius: 21
                cover: card.model.cover

                Rectangle {
                    anchors.fill: parent
                    radius: 21
                    color: Qt.rgba(0, 0, 0, 0.35)
                }
            }
        }

        Icon {
            anchors.centerIn: parent
            name: model.playing ? "pause" : "play_arrow"
            variant: "round"
            size: 26
            color: "white"
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: model.press()
        }
    }

    Column {
        id: column

        anchors.left: button.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter

        Text {
            width: parent.width
            visible: card.name !== ""
            text: card.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.ts(13, 500)
            color: card.textColor
        }

        Waveform {
            id: wave

            objectName: "voice-wave"
            width: parent.width
            height: 28
            levels: model.levels
            progress: model.progress
            playedColor: card.mine ? "white" : Theme.tokens.accent
            restColor: Qt.rgba(card.textColor.r, card.textColor.g, card.textColor.b, 0.35)
            enabled: model.canSeek
            onSeek: fraction => model.seekTo(fraction)
        }

        Item {
            width: 1
            height: 2
        }

        Item {
            width: parent.width
            height: 18

            Text {
                objectName: "voice-time"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: model.timeText
                textFormat: Text.PlainText
                font: Theme.ts(11)
                color: Qt.rgba(card.textColor.r, card.textColor.g, card.textColor.b, 0.8)
            }
        }
    }
}
