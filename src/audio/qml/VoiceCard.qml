import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Audio

// The player of one voice note or music file inside a message bubble: a round play/pause
// button, the waveform with its played part, and the time. Always left to right, 280 px wide.
// It is one VoiceCardBody (C++) with its button as an item of its own for screen readers.
//
//   VoiceCard {
//       track: ({ url: attachment.url, title: author, subtitle: S.t("Voice message", "پیام صوتی"),
//                 duration_ms: attachment.duration_ms, waveform: attachment.waveform })
//       mine: message.mine
//       queue: audioRun          // optional TrackQueueSource: the run of audio messages around
//   }
//
// A pressed track that fails to play within 20 s shows a toast.
VoiceCardBody {
    id: card

    onFailed: Nav.showToast(S.t("This audio could not be played.", "این فایل صوتی پخش نشد."))

    // The button as screen readers see it (the card takes its presses).
    Item {
        objectName: "voice-play"
        y: card.buttonY
        width: 42
        height: 42
        Accessible.role: Accessible.Button
        Accessible.name: card.model.playing ? S.t("Pause", "توقف") : S.t("Play", "پخش")
    }
}
