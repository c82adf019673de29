import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "SMS (sign-in codes)" (operators): the IPPanel key, sender number and pattern code the
// server sends sign-in codes with. The key is write-only: the field starts empty and its hint
// says when one is stored.
SettingsScaffold {
    id: page

    readonly property alias model: vm

    objectName: "smsSettingsPage"
    title: S.t("SMS (sign-in codes)", "پیامک (کد ورود)")

    SmsSettingsModel {
        id: vm
    }

    component LatinField: KitTextField {
        width: parent ? parent.width : 0
        horizontalAlignment: TextInput.AlignLeft
        // Written left to right in either language, the hint as well.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
    }

    Item {
        objectName: "sms-loading"
        visible: !vm.loaded
        width: parent.width
        height: visible ? 96 : 0

        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }

    Column {
        visible: vm.loaded
        x: 16
        width: parent.width - 32
        spacing: 0

        Text {
            width: parent.width
            text: S.t("Sign-in codes are sent with an IPPanel pattern. Until all three are filled in, no SMS is sent and the app shows the code (development).",
                      "کد ورود با الگوی (پترن) ای‌پی‌پنل فرستاده می‌شود. تا هر سه مقدار پر نشده‌اند پیامکی ارسال نمی‌شود و کد در خود برنامه نمایش داده می‌شود (حالت توسعه).")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeight: 1.7
            font: Theme.ts(13)
            color: Theme.tokens.textSecondary
            horizontalAlignment: Text.AlignLeft
        }
        Item { width: 1; height: 16 }
        LabeledField {
            width: parent.width
            label: S.t("API key", "کلید API")

            LatinField {
                objectName: "sms-token"
                text: vm.token
                echoMode: TextInput.Password
                passwordCharacter: "•"
                placeholderText: vm.tokenSet ? S.t("Saved — leave empty to keep it", "ذخیره شده — برای نگه داشتن، خالی بگذارید")
                                             : "apikey"
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhSensitiveData | Qt.ImhHiddenText
                onTextEdited: vm.token = text
            }
        }
        Item { width: 1; height: 12 }
        LabeledField {
            width: parent.width
            label: S.t("Sender number (from_number)", "شماره‌ی فرستنده (from_number)")

            LatinField {
                objectName: "sms-from"
                text: vm.fromNumber
                placeholderText: "+983000505"
                inputMethodHints: Qt.ImhDialableCharactersOnly
                onTextEdited: vm.fromNumber = text
            }
        }
        Item { width: 1; height: 12 }
        LabeledField {
            width: parent.width
            label: S.t("Pattern code (code)", "کد الگو (code)")

            LatinField {
                objectName: "sms-pattern"
                text: vm.patternCode
                placeholderText: "pattern code"
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextEdited: vm.patternCode = text
            }
        }
        Item { width: 1; height: 8 }
        Text {
            width: parent.width
            text: S.t("The pattern must have a variable named code: it receives the sign-in code.",
                      "الگو باید متغیری به نام code داشته باشد؛ کد ورود در آن قرار می‌گیرد.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeight: 1.6
            font: Theme.ts(12)
            color: Theme.tokens.textTertiary
            horizontalAlignment: Text.AlignLeft
        }
        Item { width: 1; height: 20 }
        KitButton {
            objectName: "sms-save"
            width: parent.width
            text: S.t("Save", "ذخیره")
            enabled: !vm.saving
            onClicked: vm.save()
        }
    }
}
