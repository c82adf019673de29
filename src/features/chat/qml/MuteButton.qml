import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// A channel's mute button, in place of the composer for those who only read it: "Mute" with
// a ringing bell, or "Unmute" with a crossed-out bell.
//
//   BottomCapsule { MuteButton { anchors.fill: parent; roomId: view.roomId } }
GlassPillButton {
    id: button

    property alias roomId: vm.roomId
    readonly property MuteButtonModel model: MuteButtonModel { id: vm }

    objectName: "channel-mute"
    label: vm.muted ? S.t("Unmute", "صدادار") : S.t("Mute", "بی‌صدا")
    icon: vm.muted ? "notifications_off" : "notifications_active"
    onClicked: vm.toggle()
}
