import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Stickers and GIFs": the packs the user added ("My packs", which the emoji panel offers) and
// the others ("More packs"), each with its cover and size. A row opens its preview sheet; Add
// and Remove change the list, which is read again after each.
SettingsScaffold {
    id: page

    readonly property alias model: vm

    objectName: "stickerPacksPage"
    title: S.t("Stickers and GIFs", "استیکر و گیف")

    StickerPacksPageModel {
        id: vm

        onPreviewReady: page.openPreview()
    }

    function openPreview() {
        const packId = vm.previewPackId
        const added = vm.previewAdded
        Nav.showSheet(page, Qt.resolvedUrl("StickerPackSheet.qml"), {
            maxWidth: 640,
            properties: { packs: vm }
        }).then(result => {
            if (result === true && vm)
                vm.setAdded(packId, !added)
        })
    }

    component AddButton: Rectangle {
        id: addButton

        signal clicked

        implicitWidth: addLabel.implicitWidth + 28
        implicitHeight: 32
        radius: 16
        color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, addArea.pressed ? 0.24 : 0.14)
        Accessible.role: Accessible.Button
        Accessible.name: addLabel.text
        Accessible.onPressAction: addButton.clicked()

        Text {
            id: addLabel

            anchors.centerIn: parent
            text: S.t("Add", "افزودن")
            textFormat: Text.PlainText
            font: Theme.ts(14, 600)
            color: Theme.tokens.accent
        }
        MouseArea {
            id: addArea

            anchors.fill: parent
            onClicked: addButton.clicked()
        }
    }

    Item {
        objectName: "stickers-loading"
        visible: !vm.loaded
        width: parent.width
        height: visible ? 96 : 0

        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }

    ListSection {
        objectName: "stickers-mine"
        visible: vm.hasMine
        header: S.t("My packs", "بسته‌های من")

        Repeater {
            model: vm.mine

            PackRow {
                id: mineRow

                required property var model

                objectName: "pack-mine-" + model.packId
                title: model.name
                subtitle: model.countText
                coverUrl: model.coverUrl
                coverMime: model.coverMime
                gif: model.gif
                onTapped: vm.preview(mineRow.model.packId, true) // qmllint disable unqualified
                trailing: [
                    HeaderIcon {
                        objectName: "pack-remove-" + mineRow.model.packId
                        tooltip: S.t("Remove", "حذف")
                        iconView: Component {
                            Icon {
                                name: "remove_circle_outline"
                                variant: "round"
                                color: Theme.tokens.danger
                            }
                        }
                        onPressed: vm.setAdded(mineRow.model.packId, false) // qmllint disable unqualified
                    }
                ]
            }
        }
    }
    ListInfo {
        objectName: "stickers-note"
        visible: vm.loaded
        message: vm.hasMine ? S.t("Packs you add show in the emoji panel's Stickers tab.",
                                  "بسته‌هایی که اضافه می‌کنید در زبانه‌ی استیکر پنل شکلک نمایش داده می‌شوند.")
                            : S.t("No sticker packs yet. Add some in Settings › Stickers and GIFs.",
                                  "هنوز بسته‌ی استیکری ندارید. از تنظیمات › استیکر و گیف اضافه کنید.")
    }
    Item { visible: vm.hasOthers; width: 1; height: visible ? 8 : 0 }
    ListSection {
        objectName: "stickers-others"
        visible: vm.hasOthers
        header: S.t("More packs", "بسته‌های دیگر")

        Repeater {
            model: vm.others

            PackRow {
                id: otherRow

                required property var model

                objectName: "pack-other-" + model.packId
                title: model.name
                subtitle: model.countText
                coverUrl: model.coverUrl
                coverMime: model.coverMime
                gif: model.gif
                onTapped: vm.preview(otherRow.model.packId, false) // qmllint disable unqualified
                trailing: [
                    AddButton {
                        objectName: "pack-add-" + otherRow.model.packId
                        onClicked: vm.setAdded(otherRow.model.packId, true) // qmllint disable unqualified
                    }
                ]
            }
        }
    }
}
