import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Two-step verification": a spinner until the account is read; when on, the state and the
// code field to turn it off; when off, the state and "Turn on"; while a setup runs, the QR code
// and the key to copy with the code field under them. Six digits in the field send at once.
SettingsScaffold {
    id: page

    readonly property alias model: vm

    objectName: "twoStepPage"
    title: S.t("Two-step verification", "تأیید دومرحله‌ای")

    TwoStepModel {
        id: vm

        onCodeCleared: {
            codeField.kept = ""
            codeField.clear()
        }
    }

    component Note: Text {
        x: 16
        width: parent ? parent.width - 32 : 0
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.ts(14)
        color: Theme.tokens.textSecondary
        horizontalAlignment: Text.AlignLeft
    }

    Item {
        visible: !vm.loaded
        width: parent.width
        height: visible ? 120 : 0

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            running: parent.visible
        }
        KitTextButton {
            objectName: "twostep-retry"
            visible: vm.readFailed
            anchors.horizontalCenter: parent.horizontalCenter
            y: 76
            text: S.t("Try again", "دوباره تلاش کنید")
            onClicked: vm.load()
        }
    }

    ListSection {
        visible: vm.loaded && !vm.settingUp

        ListItem {
            objectName: "twostep-state"
            title: S.t("Two-step verification", "تأیید دومرحله‌ای")
            subtitle: vm.enabled ? S.t("On", "روشن") : S.t("Off", "خاموش")
            leading: Component {
                Icon {
                    name: "shield"
                    variant: vm.enabled ? "filled" : "outlined" // qmllint disable unqualified
                    size: 26
                    color: vm.enabled ? Theme.tokens.accent : Theme.tokens.textSecondary // qmllint disable unqualified
                }
            }
        }
    }

    Column {
        visible: vm.loaded
        width: parent.width
        spacing: 14

        Note {
            visible: vm.enabled
            text: S.t("To turn it off, enter the current code of your authenticator app.",
                      "برای خاموش کردن، کد فعلی برنامه‌ی احراز هویت را وارد کنید.")
        }
        Note {
            visible: !vm.enabled && !vm.settingUp
            text: S.t("Besides the SMS code, signing in will need the code of an authenticator app such as Google Authenticator.",
                      "علاوه بر کد پیامکی، برای ورود کد برنامه‌ی احراز هویت (مثل Google Authenticator) هم لازم می‌شود.")
        }
        KitButton {
            objectName: "twostep-turn-on"
            visible: !vm.enabled && !vm.settingUp
            x: 16
            width: parent.width - 32
            text: S.t("Turn on", "روشن کردن")
            enabled: !vm.busy
            onClicked: vm.turnOn()
        }

        Note {
            visible: vm.settingUp
            text: S.t("Scan this QR code with Google Authenticator (or enter the key), then type the 6-digit code it shows.",
                      "این کد QR را با Google Authenticator اسکن کنید (یا کلید را وارد کنید)، سپس کد ۶ رقمی‌ای را که نشان می‌دهد بنویسید.")
        }
        Rectangle {
            objectName: "twostep-qr-card"
            visible: vm.settingUp
            anchors.horizontalCenter: parent.horizontalCenter
            width: 200 + 24
            height: 200 + 24
            radius: 16
            color: "white"

            QrCode {
                objectName: "twostep-qr"
                anchors.centerIn: parent
                size: 200
                text: vm.uri
            }
        }
        Note {
            visible: vm.settingUp
            text: S.t("Key", "کلید")
            font: Theme.ts(13, 600)
        }
        TextEdit {
            objectName: "twostep-secret"
            visible: vm.settingUp
            x: 16
            width: parent.width - 32
            text: vm.secret
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.WrapAnywhere
            font.family: Theme.ts(17, 600).family
            font.pixelSize: Theme.ts(17, 600).pixelSize
            font.weight: Theme.ts(17, 600).weight
            font.letterSpacing: 2.5
            color: Theme.tokens.textHeading
            selectionColor: Theme.tokens.selection
            LayoutMirroring.enabled: false
            horizontalAlignment: TextEdit.AlignLeft
        }
        KitTextButton {
            objectName: "twostep-copy"
            visible: vm.settingUp
            x: S.rtl ? parent.width - width - 8 : 8
            text: S.t("Copy", "کپی")
            onClicked: vm.copySecret()
        }
        Note {
            visible: vm.settingUp
            text: S.t("6-digit code", "کد ۶ رقمی")
            font: Theme.ts(13, 600)
        }
        CodeField {
            id: codeField

            objectName: "twostep-code"
            visible: vm.enabled || vm.settingUp
            width: Math.min(parent.width - 32, 360)
            // At the start side; the digits themselves run left to right.
            x: S.rtl ? parent.width - width - 16 : 16
            length: 6
            onComplete: code => vm.submit(code)
        }
    }
}
