import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// One pack for the operators: rename it, make it everyone's by default, add pictures (each
// uploaded, with an optional emoji) and delete them, and delete the pack. Every change reads
// the pack again; a pack that cannot be read closes the page.
//
//   Nav.push(page, Qt.resolvedUrl("AdminStickerPackPage.qml"), { properties: { packId: 7 } })
SettingsScaffold {
    id: page

    property alias packId: vm.packId
    readonly property alias model: vm

    objectName: "adminStickerPackPage"
    title: vm.name
    actions: [
        Item {
            visible: vm.busy
            width: visible ? 40 : 0
            height: 40

            BusyIndicator {
                anchors.centerIn: parent
                width: 20
                height: 20
                running: parent.visible
            }
        }
    ]

    AdminStickerPackModel {
        id: vm

        onCloseAsked: Nav.pop(page)
        onEmojiAsked: page.askEmoji()
    }

    function askEmoji() {
        Nav.promptText(page, S.t("Emoji for this picture (optional)", "ایموجی این تصویر (اختیاری)"), {
            hint: "🙂",
            submitOnEnter: true
        }).then(text => {
            if (!vm)
                return
            if (text === undefined)
                vm.dropPicked()
            else
                vm.addPicked(text)
        })
    }

    function rename() {
        Nav.promptText(page, S.t("Pack name", "نام بسته"), {
            initial: vm.name,
            submitOnEnter: true
        }).then(text => {
            if (text !== undefined && vm)
                vm.rename(text)
        })
    }

    function askDelete() {
        Nav.confirm(page, S.t("Delete this pack for everyone? Stickers already sent stay in chats.",
                              "این بسته برای همه حذف شود؟ استیکرهای فرستاده‌شده در گفتگوها می‌مانند."), {
            confirmText: S.t("Delete pack", "حذف بسته"),
            danger: true
        }).then(yes => {
            if (yes === true && vm)
                vm.deletePack()
        })
    }

    Item {
        objectName: "admin-pack-loading"
        visible: !vm.loaded
        width: parent.width
        height: visible ? 96 : 0

        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }

    ListSection {
        visible: vm.loaded

        ListItem {
            objectName: "admin-pack-rename"
            title: S.t("Rename", "تغییر نام")
            icon: "edit"
            onTapped: page.rename()
        }
        ListSwitch {
            objectName: "admin-pack-default"
            title: S.t("Everyone has it by default", "پیش‌فرض برای همه")
            icon: "public"
            value: vm.isDefault
            onChanged: v => vm.setDefault(v)
        }
    }
    Item { visible: vm.loaded; width: 1; height: visible ? 8 : 0 }
    ListSection {
        visible: vm.loaded
        header: vm.countText

        Item {
            width: parent.width
            height: tiles.implicitHeight + 20

            Flow {
                id: tiles

                x: 10
                y: 10
                width: parent.width - 20
                spacing: 8

                Repeater {
                    model: vm.stickers

                    PackStickerTile {
                        onDeleteAsked: id => vm.deleteSticker(id)
                    }
                }
                Rectangle {
                    objectName: "admin-pack-add"
                    width: 88
                    height: 88
                    radius: 12
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.tokens.separator
                    Accessible.role: Accessible.Button
                    Accessible.name: S.t("Add picture", "افزودن تصویر")

                    Column {
                        anchors.centerIn: parent
                        spacing: 4

                        Icon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: "add_photo_alternate"
                            size: 28
                            color: Theme.tokens.accent
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: S.t("Add picture", "افزودن تصویر")
                            textFormat: Text.PlainText
                            font: Theme.ts(12)
                            color: Theme.tokens.accent
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: !vm.busy
                        onClicked: vm.addPicture()
                    }
                }
            }
        }
    }
    ListInfo {
        visible: vm.loaded
        message: S.t("PNG, WebP, JPEG or animated GIF; square pictures look best.",
                     "\u200fPNG، WebP، JPEG یا GIF متحرک؛ تصویرهای مربعی بهتر دیده می‌شوند.")
    }
    ListSection {
        visible: vm.loaded

        ListItem {
            objectName: "admin-pack-delete"
            title: S.t("Delete pack", "حذف بسته")
            icon: "delete"
            color: Theme.tokens.danger
            onTapped: page.askDelete()
        }
    }
}
