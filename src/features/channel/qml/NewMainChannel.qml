import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Channel

// "Choose your ID": the public ID a personal channel is made under. The field is checked as
// it is typed (the rule at once, the server's availability after a pause); Continue makes the
// channel and closes the dialog with {roomId}; Cancel closes it with nothing.
//
//   Nav.showDialog(page, Qt.resolvedUrl("NewMainChannel.qml")).then(info => ...)
Rectangle {
    id: dialog

    readonly property alias model: vm

    objectName: "newMainChannel"
    implicitWidth: 420
    implicitHeight: column.implicitHeight + 48
    color: Theme.theme.dialogBackground
    radius: Theme.theme.dialogRadius
    border.width: Theme.theme.dialogSide.width
    border.color: Theme.theme.dialogSide.color
    Accessible.role: Accessible.Dialog
    Accessible.name: S.t("Choose your ID", "شناسه‌ی خود را انتخاب کنید")

    NewMainChannelModel {
        id: vm

        onCreated: info => Nav.close(dialog, info)
    }

    Column {
        id: column

        x: 24
        y: 24
        width: parent.width - 48
        spacing: 12

        Text {
            width: parent.width
            text: S.t("Choose your ID", "شناسه‌ی خود را انتخاب کنید")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(18, 700)
            color: Theme.tokens.textHeading
        }
        Text {
            width: parent.width
            text: S.t("Your posts are published under your account's ID, on your profile. Anyone can read and follow them.",
                      "پست‌های شما با شناسه‌ی حسابتان و در پروفایل شما منتشر می‌شوند. همه می‌توانند آن‌ها را بخوانند و شما را دنبال کنند.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(14)
            color: Theme.tokens.textSecondary
        }
        LabeledField {
            width: parent.width
            label: S.t("Username", "نام کاربری")

            KitTextField {
                id: field

                objectName: "main-channel-id"
                width: parent.width
                // An ID reads left to right in either language.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                horizontalAlignment: TextInput.AlignLeft
                leftPadding: 14 + Math.max(20, at.implicitWidth)
                rightPadding: 40
                placeholderText: "my_name"
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhPreferLatin
                focus: true
                Accessible.name: S.t("Username", "نام کاربری")
                onTextChanged: vm.text = text
                Component.onCompleted: forceActiveFocus()

                Text {
                    id: at

                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    text: "@ "
                    textFormat: Text.PlainText
                    font: field.font
                    color: Theme.tokens.textSecondary
                }
                Icon {
                    objectName: "main-channel-ok"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    visible: vm.available
                    name: "check_circle"
                    size: 20
                    color: Theme.tokens.accent
                }
            }
        }
        Text {
            objectName: "main-channel-error"
            visible: text !== ""
            width: parent.width
            text: vm.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(13)
            color: Theme.tokens.danger
        }
        Text {
            width: parent.width
            text: S.t("English letters, digits and _ only; at least 5, starting with a letter.",
                      "فقط حروف انگلیسی، عدد و _ ؛ دست‌کم ۵ نویسه و شروع با حرف.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(12.5)
            color: Theme.tokens.textSecondary
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: -16
            spacing: 4

            DialogButton {
                objectName: "main-channel-cancel"
                text: S.t("Cancel", "انصراف")
                ink: Theme.tokens.link
                onClicked: Nav.close(dialog)
            }
            DialogButton {
                objectName: "main-channel-create"
                text: S.t("Continue", "ادامه")
                strong: true
                enabled: vm.canCreate
                opacity: enabled ? 1 : 0.4
                ink: Theme.tokens.link
                onClicked: vm.create()
            }
        }
    }
}
