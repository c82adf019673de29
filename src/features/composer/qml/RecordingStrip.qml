import QtQuick
import Quorel.Ui
import Quorel.Kit

// The capsule's row while a voice note is recorded: a dot in the recording colour with a halo
// that follows the microphone's level, the time so far, then "Cancel" (the take is dropped)
// and a stop button (kept for preview).
//
//   RecordingStrip { elapsedMs: state.voiceElapsedMs; level: state.voiceLevel
//                    onCancel: state.stopRecording(true); onStop: state.stopRecording(false) }
Item {
    id: strip

    property real elapsedMs: 0
    /// The microphone's level, 0 to 1.
    property real level: 0

    signal cancel
    signal stop

    objectName: "recordingStrip"

    // The level: a halo around the dot, up to twice its size.
    Rectangle {
        objectName: "recordingLevel"
        anchors.centerIn: dot
        width: 10 + 12 * strip.level
        height: width
        radius: width / 2
        color: Theme.tokens.recording
        opacity: 0.25

        Behavior on width {
            NumberAnimation { duration: 100 }
        }
    }
    Rectangle {
        id: dot

        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: Theme.tokens.recording

        // Only while shown: a running animation keeps the window drawing frames.
        SequentialAnimation on opacity {
            running: strip.visible
            loops: Animation.Infinite
            NumberAnimation { to: 0.3; duration: 600 }
            NumberAnimation { to: 1; duration: 600 }
        }
    }
    Text {
        objectName: "recordingTime"
        anchors.left: dot.right
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: S.formatDuration(strip.elapsedMs)
        textFormat: Text.PlainText
        font: Theme.ts(16)
        color: Theme.tokens.text
    }
    KitTextButton {
        objectName: "recordingCancel"
        anchors.right: stopButton.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        text: S.t("Cancel", "انصراف")
        onClicked: strip.cancel()
    }
    ComposerIcon {
        id: stopButton

        objectName: "recordingStop"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        icon: "stop_circle"
        color: Theme.tokens.recording
        tooltip: S.t("Stop and preview", "توقف و پیش‌شنود")
        onPressed: strip.stop()
    }
}
