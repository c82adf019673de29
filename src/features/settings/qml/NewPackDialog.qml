import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit

// "New pack": a name, stickers or GIFs, and whether everyone has it by default. "New pack"
// closes the dialog with {name, kind, isDefault}; Cancel with nothing.
//
//   Nav.showDialog(page, Qt.resolvedUrl("NewPackDialog.qml")).then(pack => ...)
Rectangle {
    id: dialog

    property string kind: "sticker"
    property bool isDefault: false

    objectName: "newPackDialog"
    implicitWidth: 380
    implicitHeight: column.implicitHeight + 48
    color: Theme.theme.dialogBackground
    radius: Theme.theme.dialogRadius
    border.width: Theme.theme.dialogSide.width
    border.color: Theme.theme.dialogSide.color
    Accessible.role: Accessible.Dialog
    Accessible.name: S.t("New pack", "بسته‌ی تازه")

    component Segment: Rectangle {
        id: segment

        property string label
        property bool chosen: false
        signal picked

        width: parent ? (parent.width - 4) / 2 : 0
        height: 32
        radius: 8
        color: chosen ? Theme.tokens.background : "transparent"
        Accessible.role: Accessible.RadioButton
        Accessible.checked: chosen
        Accessible.name: label

        Text {
            anchors.centerIn: parent
            text: segment.label
            textFormat: Text.PlainText
            font: Theme.ts(14, segment.chosen ? 600 : 400)
            color: segment.chosen ? Theme.tokens.accent : Theme.tokens.textSecondary
        }
        MouseArea {
            anchors.fill: parent
            onClicked: segment.picked()
        }
    }

    Column {
        id: column

        x: 24
        y: 24
        width: parent.width - 48
        spacing: 14

        Text {
            width: parent.width
            text: S.t("New pack", "بسته‌ی تازه")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(18, 700)
            color: Theme.tokens.textHeading
        }
        KitTextField {
            id: field

            objectName: "new-pack-name"
            width: parent.width
            placeholderText: S.t("Pack name", "نام بسته")
            focus: true
            Component.onCompleted: forceActiveFocus()
        }
        Rectangle {
            width: parent.width
            height: 36
            radius: 10
            color: Theme.tokens.separator

            Row {
                anchors.fill: parent
                anchors.margins: 2

                Segment {
                    objectName: "new-pack-stickers"
                    label: S.t("Stickers", "استیکر")
                    chosen: dialog.kind === "sticker"
                    onPicked: dialog.kind = "sticker"
                }
                Segment {
                    objectName: "new-pack-gifs"
                    label: S.t("GIFs", "گیف")
                    chosen: dialog.kind === "gif"
                    onPicked: dialog.kind = "gif"
                }
            }
        }
        CheckBox {
            objectName: "new-pack-default"
            text: S.t("Everyone has it by default", "پیش‌فرض برای همه")
            checked: dialog.isDefault
            onToggled: dialog.isDefault = checked
            font: Theme.ts(14)
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: -16
            spacing: 4

            DialogButton {
                objectName: "new-pack-cancel"
                text: S.t("Cancel", "انصراف")
                ink: Theme.tokens.link
                onClicked: Nav.close(dialog)
            }
            DialogButton {
                objectName: "new-pack-create"
                text: S.t("New pack", "بسته‌ی تازه")
                strong: true
                ink: Theme.tokens.link
                onClicked: Nav.close(dialog, { name: field.text, kind: dialog.kind, isDefault: dialog.isDefault })
            }
        }
    }
}
