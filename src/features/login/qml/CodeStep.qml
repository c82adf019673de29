import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Login

// The one-time-code step and the second-factor step.
LoginFrame {
    id: step

    property LoginFlowModel flow
    readonly property bool totp: flow.step === LoginFlowModel.Totp

    title: totp ? S.t("Two-step verification", "تأیید دومرحله‌ای")
                : S.t("Enter the code", "کد تأیید را وارد کنید")
    versionLine: flow.versionLine
    onBack: flow.back()

    Icon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: step.totp ? "verified_user" : (step.flow.viaApp ? "mark_chat_unread" : "sms")
        variant: "round"
        size: 56
        color: Theme.tokens.link
    }
    Text {
        width: parent.width
        text: step.flow.explanation
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        lineHeight: 1.6
        font: Theme.ts(15)
        color: Theme.tokens.textSecondary
    }
    CodeField {
        id: code

        width: parent.width
        length: step.flow.codeLength
        error: step.flow.error !== ""
        onComplete: value => step.flow.verify(value)

        Connections {
            target: step.flow

            function onCodeCleared() {
                code.text = "";
                code.kept = "";
            }
        }
    }
    ErrorLine {
        text: step.flow.error
    }
    Text {
        width: parent.width
        visible: step.flow.devCode !== ""
        topPadding: 4
        text: step.flow.testCodeLine
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: Theme.ts(13)
        // The warning colour of the light set is too pale for small text on white.
        color: Theme.dark ? Theme.tokens.warning : Theme.tokens.textSecondary
    }
    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: step.flow.busy
        running: visible
        palette.dark: Theme.tokens.accent
    }
    Item {
        width: parent.width
        height: changeNumber.implicitHeight
        visible: !step.totp && !step.flow.busy

        KitTextButton {
            id: changeNumber

            objectName: "change-number"
            anchors.left: parent.left
            text: S.t("Change number", "تغییر شماره")
            onClicked: step.flow.back()
        }
        KitTextButton {
            objectName: "sms-button"
            anchors.right: parent.right
            enabled: step.flow.smsButtonEnabled
            text: step.flow.smsButtonText
            onClicked: step.flow.pressSmsButton()
        }
    }
}
