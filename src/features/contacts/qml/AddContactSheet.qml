pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Pickers
import Quorel.Features.Contacts

// The add and edit sheet of a contact: the name, then for a new contact a choice of mobile
// number or username, for an existing one its number (read only). Closes with true once saved.
Item {
    id: sheet

    /// The key of the contact to edit; "" for a new contact.
    property string editPhone: ""
    property string initialName: ""
    readonly property alias form: model

    objectName: "addContactSheet"
    implicitHeight: column.implicitHeight + 20

    AddContactModel {
        id: model

        editPhone: sheet.editPhone
        name: sheet.initialName
        onSaved: Nav.close(sheet, true)
    }

    Column {
        id: column

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 14

        Text {
            width: parent.width
            text: model.editing ? S.t("Edit contact", "ویرایش مخاطب") : S.t("Add contact", "افزودن مخاطب")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(18, 700)
            color: Theme.tokens.text
        }
        LabeledField {
            width: parent.width
            label: S.t("Name", "نام")

            KitTextField {
                id: nameField

                objectName: "contact-name"
                width: parent.width
                text: model.name
                focus: true
                Component.onCompleted: forceActiveFocus()
                onTextEdited: model.name = text
            }
        }
        // Mobile number or username: two segments, the chosen one filled.
        Row {
            id: mode

            objectName: "contact-mode"
            visible: !model.editing
            width: parent.width
            height: 40

            Repeater {
                model: [false, true]

                Rectangle {
                    id: segment

                    required property bool modelData
                    required property int index
                    readonly property bool chosen: model.byUsername === modelData

                    objectName: modelData ? "mode-username" : "mode-mobile"
                    width: mode.width / 2
                    height: mode.height
                    radius: 10
                    color: chosen ? Theme.tokens.selection : "transparent"
                    border.width: 1
                    border.color: Theme.tokens.separator

                    Text {
                        anchors.centerIn: parent
                        text: segment.modelData ? S.t("Quorel username", "نام کاربری کورل") : S.t("Mobile", "موبایل")
                        textFormat: Text.PlainText
                        font: Theme.ts(14, segment.chosen ? 600 : 400)
                        color: Theme.tokens.text
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: model.byUsername = segment.modelData
                    }
                    Accessible.role: Accessible.RadioButton
                    Accessible.checked: chosen
                    Accessible.name: segment.modelData ? S.t("Quorel username", "نام کاربری کورل") : S.t("Mobile", "موبایل")
                }
            }
        }
        PhoneField {
            objectName: "contact-phone"
            visible: !model.editing && !model.byUsername
            width: parent.width
            countries: model.countries
            onReported: value => model.phone = value
        }
        LabeledField {
            visible: !model.editing && model.byUsername
            width: parent.width
            label: S.t("Quorel username", "نام کاربری کورل")

            Column {
                width: parent.width
                spacing: 4

                KitTextField {
                    id: usernameField

                    objectName: "contact-username"
                    width: parent.width
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    horizontalAlignment: TextInput.AlignLeft
                    placeholderText: "username"
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    leftPadding: 14 + prefix.implicitWidth
                    rightPadding: 14 + (tick.visible ? tick.width + 6 : 0)
                    onTextEdited: model.checkUsername(text)

                    Text {
                        id: prefix

                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: "@ "
                        font: usernameField.font
                        color: Theme.tokens.textSecondary
                    }
                    Icon {
                        id: tick

                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        visible: model.found
                        name: "check_circle"
                        size: 20
                        color: Theme.tokens.accent
                    }
                }
                Text {
                    objectName: "contact-username-error"
                    width: parent.width
                    visible: text.length > 0
                    text: model.usernameError
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(12)
                    color: Theme.tokens.danger
                }
            }
        }
        LabeledField {
            visible: model.editing && !model.usernameKey
            width: parent.width
            label: S.t("Mobile", "موبایل")

            KitTextField {
                width: parent.width
                enabled: false
                text: model.editPhone
                // A number reads left to right, from the start side.
                horizontalAlignment: TextInput.AlignLeft
            }
        }
        Item {
            width: 1
            height: 6
        }
        KitButton {
            objectName: "contact-save"
            width: parent.width
            enabled: model.canSave
            text: S.t("Save", "ذخیره")
            onClicked: model.save()
        }
    }
}
