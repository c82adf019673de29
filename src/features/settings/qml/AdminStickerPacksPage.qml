import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Sticker and GIF packs" (operators): every pack in the server's order, and "New pack". A
// row opens the pack's page; when it closes, the list is read again (and the user's own panel
// too). A new pack opens in its editor at once.
SettingsScaffold {
    id: page

    readonly property alias model: vm

    objectName: "adminStickerPacksPage"
    title: S.t("Sticker and GIF packs", "بسته‌های استیکر و گیف")
    actions: [
        HeaderIcon {
            objectName: "admin-packs-new"
            icon: "add"
            tooltip: S.t("New pack", "بسته‌ی تازه")
            onPressed: page.create()
        }
    ]

    AdminStickerPacksModel {
        id: vm

        onOpenPack: id => page.open(id)
    }

    function open(packId) {
        Nav.push(page, Qt.resolvedUrl("AdminStickerPackPage.qml"), {
            properties: { packId: packId }
        }).then(() => {
            if (vm)
                vm.packClosed()
        })
    }

    function create() {
        Nav.showDialog(page, Qt.resolvedUrl("NewPackDialog.qml")).then(pack => {
            if (pack && vm)
                vm.create(pack.name, pack.kind, pack.isDefault)
        })
    }

    Item {
        objectName: "admin-packs-loading"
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

        Repeater {
            model: vm.packs

            PackRow {
                id: packRow

                required property var model

                objectName: "admin-pack-" + model.packId
                title: model.name
                subtitle: model.subtitle
                coverUrl: model.coverUrl
                coverMime: model.coverMime
                gif: model.gif
                chevron: true
                onTapped: page.open(packRow.model.packId) // qmllint disable unqualified
            }
        }
        ListItem {
            objectName: "admin-packs-new-row"
            title: S.t("New pack", "بسته‌ی تازه")
            icon: "add"
            color: Theme.tokens.accent
            onTapped: page.create()
        }
    }
    ListInfo {
        visible: vm.loaded
        message: S.t("PNG, WebP, JPEG or animated GIF; square pictures look best.",
                     "\u200fPNG، WebP، JPEG یا GIF متحرک؛ تصویرهای مربعی بهتر دیده می‌شوند.")
    }
}
