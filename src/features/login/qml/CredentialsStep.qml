import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Login

// The username-and-password step for the probed workspace.
LoginFrame {
    id: step

    property LoginFlowModel flow

    title: flow.passwordServerName
    versionLine: flow.versionLine
    onBack: flow.back()

    CredentialsModel {
        id: form

        server: step.flow.passwordServer
    }

    Text {
        width: parent.width
        text: S.t("Sign in", "ورود")
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: Theme.ts(22, 700)
        color: Theme.tokens.textHeading
    }
    LabeledField {
        width: parent.width
        label: S.t("Workspace title", "عنوان فضای کاری")

        KitTextField {
            width: parent.width
            enabled: false
            text: step.flow.passwordServerName
        }
    }
    LabeledField {
        width: parent.width
        label: S.t("Username or email", "نام کاربری یا ایمیل")

        KitTextField {
            id: user

            objectName: "username"
            width: parent.width
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            horizontalAlignment: TextInput.AlignLeft
            placeholderText: S.t("Username", "نام کاربری")
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            focus: true
            Accessible.name: S.t("Username or email", "نام کاربری یا ایمیل")
            onTextEdited: form.user = text
            onAccepted: password.forceActiveFocus()
            Component.onCompleted: forceActiveFocus()
        }
    }
    LabeledField {
        width: parent.width
        label: S.t("Password", "رمز عبور")

        KitTextField {
            id: password

            property bool hidden: true

            objectName: "password"
            width: parent.width
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            horizontalAlignment: TextInput.AlignLeft
            rightPadding: 44
            placeholderText: S.t("Password", "رمز عبور")
            echoMode: hidden ? TextInput.Password : TextInput.Normal
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText
            Accessible.name: S.t("Password", "رمز عبور")
            onTextEdited: form.password = text
            onAccepted: form.submit()

            HeaderIcon {
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                icon: password.hidden ? "visibility_off" : "visibility"
                tooltip: S.t("Show password", "نمایش رمز عبور")
                onPressed: password.hidden = !password.hidden
            }
        }
    }
    ErrorLine {
        text: form.error
    }
    KitButton {
        width: parent.width
        enabled: form.canSubmit
        text: form.busy ? "" : S.t("Sign in", "ورود")
        onClicked: form.submit()

        Spinner {
            anchors.centerIn: parent
            visible: form.busy
        }
    }
}
