import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// A pack's preview in a bottom sheet of 60 % of the window's height: its name and size, a
// scrolling grid of its pictures (drawn as they scroll in), and Add or Remove, which closes
// the sheet with true. Dragged away, the sheet answers nothing.
//
//   Nav.showSheet(page, Qt.resolvedUrl("StickerPackSheet.qml"), { properties: { packs: vm } })
Item {
    id: sheet

    /// The page's StickerPacksPageModel, holding the pack to preview.
    property StickerPacksPageModel packs

    objectName: "stickerPackSheet"
    width: parent ? parent.width : 480
    implicitHeight: (Window.height > 0 ? Window.height : 720) * 0.6

    Text {
        id: name

        objectName: "sheet-name"
        x: 16
        y: 4
        width: parent.width - 32
        text: sheet.packs?.previewName ?? ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.ts(17, 700)
        color: Theme.tokens.textHeading
        horizontalAlignment: Text.AlignLeft
    }
    Text {
        id: count

        objectName: "sheet-count"
        x: 16
        anchors.top: name.bottom
        anchors.topMargin: 2
        width: parent.width - 32
        text: sheet.packs?.previewCount ?? ""
        textFormat: Text.PlainText
        font: Theme.ts(13)
        color: Theme.tokens.textSecondary
        horizontalAlignment: Text.AlignLeft
    }
    GridView {
        id: grid

        objectName: "sheet-grid"
        readonly property real widest: (sheet.packs?.previewGif ?? false) ? 130 : 96
        readonly property int columns: Math.max(1, Math.ceil((width - 24) / (widest + 6)))

        anchors.top: count.bottom
        anchors.topMargin: 8
        anchors.bottom: button.top
        anchors.bottomMargin: 8
        width: parent.width
        leftMargin: 12
        rightMargin: 12
        topMargin: 12
        bottomMargin: 12
        cellWidth: Math.floor((width - 24) / columns)
        cellHeight: cellWidth
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: sheet.packs?.previewStickers ?? null
        delegate: PreviewSticker {}
    }
    KitButton {
        id: button

        objectName: "sheet-action"
        readonly property bool added: sheet.packs?.previewAdded ?? false

        x: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: parent.width - 32
        height: Math.max(48, implicitHeight)
        text: added ? S.t("Remove", "حذف") : S.t("Add", "افزودن")
        onClicked: Nav.close(sheet, true)

        background: Rectangle {
            radius: Theme.theme.buttonRadius
            color: button.added ? Theme.tokens.danger : Theme.theme.buttonBackground
            opacity: button.down ? 0.85 : 1
        }
    }
}
