import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Login

// The workspace-address step.
LoginFrame {
    id: step

    required property LoginFlowModel flow

    title: flow.serverHasBack ? S.t("Sign in with a username", "ورود با نام کاربری") : ""
    versionLine: flow.versionLine
    onBack: flow.back()

    BrandMark {
        anchors.horizontalCenter: parent.horizontalCenter
        size: 110
        color: Theme.tokens.textHeading
    }
    LabeledField {
        width: parent.width
        label: S.t("Workspace address", "آدرس فضای کاری")

        KitTextField {
            id: address

            width: parent.width
            text: step.flow.address
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            horizontalAlignment: TextInput.AlignLeft
            placeholderText: "chat.example.org"
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            focus: true
            Accessible.name: S.t("Workspace address", "آدرس فضای کاری")
            onTextEdited: step.flow.address = text
            onAccepted: step.flow.connectServer()
            Component.onCompleted: forceActiveFocus()
        }
    }
    ErrorLine {
        text: step.flow.error
    }
    KitButton {
        width: parent.width
        enabled: step.flow.canConnect
        text: step.flow.busy ? "" : S.t("Connect", "اتصال")
        onClicked: step.flow.connectServer()

        Spinner {
            anchors.centerIn: parent
            visible: step.flow.busy
        }
    }
}
