import QtQuick
import Quorel.Ui
import Quorel.Features.Composer

// The capsule's row while a recorded voice note waits: delete, play or pause (its own player),
// the note's waveform (played bars in the accent colour; a tap or drag seeks once it was
// played) and its length.
//
//   VoiceDraftStrip { preview: state.preview; bars: state.voiceBars
//                     durationMs: state.voiceDurationMs; onRemove: state.discardVoice() }
Item {
    id: strip

    property VoicePreview preview: null
    property var bars: []
    property real durationMs: 0

    signal remove

    objectName: "voiceDraftStrip"

    ComposerIcon {
        id: deleteButton

        objectName: "voiceDelete"
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        icon: "delete"
        color: Theme.tokens.danger
        tooltip: S.t("Delete", "حذف")
        onPressed: strip.remove()
    }
    ComposerIcon {
        id: playButton

        readonly property bool playing: !!strip.preview && strip.preview.playing

        objectName: "voicePlay"
        anchors.left: deleteButton.right
        anchors.verticalCenter: parent.verticalCenter
        icon: playing ? "pause" : "play_arrow"
        color: Theme.tokens.accent
        tooltip: playing ? S.t("Pause", "توقف") : S.t("Play", "پخش")
        onPressed: if (strip.preview) strip.preview.toggle()
    }
    Waveform {
        objectName: "voiceWaveform"
        anchors.left: playButton.right
        anchors.leftMargin: 6
        anchors.right: length.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        height: 28
        levels: strip.bars
        progress: strip.preview ? strip.preview.progress : 0
        playedColor: Theme.tokens.accent
        restColor: Qt.rgba(Theme.tokens.textSecondary.r, Theme.tokens.textSecondary.g,
                           Theme.tokens.textSecondary.b, Theme.tokens.textSecondary.a * 0.5)
        onSeek: fraction => { if (strip.preview) strip.preview.seek(fraction) }
    }
    Text {
        id: length

        objectName: "voiceLength"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: S.formatDuration(strip.durationMs)
        textFormat: Text.PlainText
        font: Theme.ts(14)
        color: Theme.tokens.textSecondary
    }
}
