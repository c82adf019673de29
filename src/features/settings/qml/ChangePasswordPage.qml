pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Change password": the current password and the new one twice, hidden as typed; Enter in
// any of them or the button sends it. A changed password closes the page.
Rectangle {
    id: page

    readonly property alias form: vm

    objectName: "changePasswordPage"
    implicitWidth: 460
    implicitHeight: 560
    color: Theme.tokens.background

    ChangePasswordModel {
        id: vm

        onDone: Nav.pop(page)
    }

    component PasswordField: LabeledField {
        id: labeled

        property alias input: field
        signal edited(string text)

        width: parent ? parent.width : implicitWidth

        KitTextField {
            id: field

            width: labeled.width
            echoMode: TextInput.Password
            passwordCharacter: "•"
            LayoutMirroring.enabled: false
            horizontalAlignment: TextInput.AlignLeft
            inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            Accessible.name: labeled.label
            onTextEdited: labeled.edited(text)
            onAccepted: vm.submit()
        }
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Change password", "تغییر رمز عبور")
    }
    Flickable {
        id: scroller

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.y + column.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            y: 20
            width: Math.min(460, scroller.width) - 40
            x: (scroller.width - width) / 2
            spacing: 16

            PasswordField {
                objectName: "password-current"
                label: S.t("Current password", "رمز فعلی")
                onEdited: t => vm.current = t
            }
            PasswordField {
                objectName: "password-new"
                label: S.t("New password", "رمز جدید")
                onEdited: t => vm.next = t
            }
            PasswordField {
                objectName: "password-repeat"
                label: S.t("Repeat new password", "تکرار رمز جدید")
                onEdited: t => vm.repeated = t
            }
            Text {
                width: parent.width
                text: S.t("The password must be at least 8 characters.", "رمز باید دست‌کم ۸ نویسه باشد.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.ts(13)
                color: Theme.tokens.textSecondary
                horizontalAlignment: Text.AlignLeft
            }
            KitButton {
                objectName: "password-submit"
                width: parent.width
                text: S.t("Change password", "تغییر رمز عبور")
                enabled: !vm.busy
                onClicked: vm.submit()
            }
        }
    }
}
