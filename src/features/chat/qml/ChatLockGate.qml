import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat

// What a locked chat shows in place of the conversation: the page bar with the room's name and
// the pad that asks its code. While the lock's removal is pending the pad says when it goes;
// otherwise "Forgot the code?" asks for the removal. The right code opens the chat (the chat
// screen follows the lock state).
Rectangle {
    id: gate

    property real room: 0
    readonly property alias model: vm

    objectName: "chat-lock-gate"
    color: Theme.tokens.background

    ChatLockGateModel {
        id: vm

        room: gate.room
    }

    PageBar {
        id: bar

        width: parent.width
        title: vm.title
        onBack: Nav.appBack()
    }
    PinPad {
        anchors.top: bar.bottom
        width: parent.width
        height: parent.height - bar.height
        title: S.t("Enter this chat's code", "رمز این گفتگو را وارد کنید")
        subtitle: vm.removal
        checker: vm
        below: [
            KitTextButton {
                objectName: "chat-lock-forgot"
                visible: vm.canForget
                text: S.t("Forgot the code?", "رمز را فراموش کرده‌ام")
                onClicked: vm.forgot()
            }
        ]
    }
}
