import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Pickers
import Quorel.Features.Login

// The mobile-number step: the field with the server's countries, Continue, the invite code and
// the way to the username sign-in.
LoginFrame {
    id: step

    required property LoginFlowModel flow

    versionLine: flow.versionLine

    BrandMark {
        anchors.horizontalCenter: parent.horizontalCenter
        size: 96
        color: Theme.tokens.textHeading
    }
    Column {
        width: parent.width
        spacing: 8

        Text {
            width: parent.width
            text: S.t("Sign in to Quorel", "ورود به کورل")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.ts(24, 700)
            color: Theme.tokens.textHeading
        }
        Text {
            width: parent.width
            text: S.t("Enter your mobile number. We will send you a code.",
                      "شماره موبایل خود را وارد کنید. یک کد برایتان می‌فرستیم.")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.6
            font: Theme.ts(14)
            color: Theme.tokens.textSecondary
        }
    }
    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: step.flow.loadingPhone
        running: visible
        palette.dark: Theme.tokens.accent
    }
    PhoneField {
        id: number

        objectName: "phone"
        width: parent.width
        visible: !step.flow.loadingPhone
        countries: step.flow.countries
        autofocus: true
        onReported: value => step.flow.phone = value
        onSubmitted: step.flow.sendCode()
    }
    ErrorLine {
        text: step.flow.error
    }
    KitButton {
        width: parent.width
        enabled: step.flow.canSendCode
        text: step.flow.busy ? "" : S.t("Continue", "ادامه")
        onClicked: step.flow.sendCode()

        Spinner {
            anchors.centerIn: parent
            visible: step.flow.busy
        }
    }
    KitTextButton {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: step.flow.referralCode !== "" && !step.flow.inviteOpen
        text: step.flow.inviteLabel
        onClicked: step.flow.openInvite()
    }
    KitTextField {
        id: invite

        objectName: "referral-code"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 280)
        visible: step.flow.inviteOpen
        horizontalAlignment: TextInput.AlignHCenter
        placeholderText: S.t("Invite code (optional)", "کد معرف (اختیاری)")
        inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
        font.capitalization: Font.AllUppercase
        onVisibleChanged: if (visible) text = step.flow.referralCode
        onTextEdited: step.flow.setReferral(text)
    }
    KitTextButton {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: step.flow.referralCode === "" && !step.flow.inviteOpen
        text: S.t("Have an invite code?", "کد معرف دارید؟")
        onClicked: step.flow.openInvite()
    }
    KitTextButton {
        anchors.horizontalCenter: parent.horizontalCenter
        text: S.t("Sign in with a username", "ورود با نام کاربری")
        onClicked: step.flow.showServerStep()
    }
}
