pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings
import Quorel.Features.ScreenLock

// "Security and privacy": two-step verification and the password, the privacy rules with their
// values, the screen lock with its fingerprint switch and "Lock after", and the two consent
// switches with their note.
SettingsScaffold {
    id: page

    objectName: "securityPage"
    title: S.t("Security and privacy", "امنیت و حریم خصوصی")

    SecurityPageModel {
        id: vm
    }
    // The pad that makes a new passcode; it closes with the passcode, or with nothing.
    Component {
        id: createPad

        PasscodeScreen {
            create: true
        }
    }

    ListSection {
        ListItem {
            id: twoStep

            objectName: "securityTwoStep"
            title: S.t("Two-step verification", "تأیید دومرحله\u200cای")
            icon: "verified_user"
            chevron: true
            onTapped: Nav.push(twoStep, Qt.resolvedUrl("TwoStepPage.qml"))
        }
        ListItem {
            id: password

            objectName: "securityPassword"
            visible: vm.passwordShown
            title: S.t("Change password", "تغییر رمز عبور")
            icon: "password"
            chevron: true
            onTapped: Nav.push(password, Qt.resolvedUrl("ChangePasswordPage.qml"))
        }
    }
    PrivacyRows {}
    ListSection {
        ListSwitch {
            id: lockSwitch

            objectName: "securityLock"
            title: S.t("Screen lock", "قفل صفحه")
            subtitle: S.t("Lock the app with a passcode", "قفل برنامه با رمز عددی")
            icon: "lock"
            value: vm.lockEnabled
            disabled: vm.switching
            onChanged: on => {
                if (!on) {
                    vm.turnOff()
                    return
                }
                Nav.push(lockSwitch, createPad).then(passcode => {
                        if (passcode)
                            vm.turnOn(passcode)
                    })
            }
        }
        ListSwitch {
            objectName: "securityBiometrics"
            visible: vm.lockEnabled
            title: S.t("Unlock with biometrics", "باز کردن با اثر انگشت یا چهره")
            subtitle: vm.biometricsAvailable ? ""
                                             : S.t("No fingerprint reader with an enrolled finger was found",
                                                   "حسگر اثر انگشتی با انگشت ثبت‌شده پیدا نشد")
            icon: "fingerprint"
            value: vm.lockBiometrics
            disabled: !vm.biometricsAvailable && !vm.lockBiometrics
            onChanged: on => vm.chooseBiometrics(on)
        }
    }
    ListSection {
        objectName: "securityLockAfter"
        visible: vm.lockEnabled
        header: S.t("Lock after", "قفل پس از")

        Repeater {
            model: vm.lockAfterChoices

            ListRadio {
                required property int modelData

                objectName: "lockAfter-" + modelData
                title: modelData === 0 ? S.t("Immediately", "بلافاصله")
                                       : S.digits(String(modelData)) + S.t(" minutes", " دقیقه")
                value: modelData
                groupValue: vm.lockAfter
                onChanged: v => vm.chooseLockAfter(v)
            }
        }
    }
    ListSection {
        ListSwitch {
            objectName: "securityAnalytics"
            title: S.t("Log analytics events", "ثبت رویدادهای تحلیلی")
            value: vm.analytics
            onChanged: on => vm.chooseAnalytics(on)
        }
        ListSwitch {
            objectName: "securityCrashReports"
            title: S.t("Send crash reports", "ارسال گزارش خرابی")
            value: vm.crashReports
            onChanged: on => vm.chooseCrashReports(on)
        }
    }
    ListInfo {
        objectName: "securityNote"
        message: S.t("We never track the content of your chats. Crash reports and analytics only contain what is needed to find and fix problems.",
                     "ما هیچ‌گاه محتوای چت‌های شما را پیگیری نمی‌کنیم. گزارش خرابی و رویدادهای تحلیلی فقط شامل اطلاعات مربوط به شناسایی و رفع مشکلات است.")
    }
}
