import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Pickers

// The user's sticker and GIF packs: a strip of packs, the selected pack's name and its grid.
// `picked` gives the tapped sticker: its id (what a message sends), address, type and emoji.
//
//   StickerPanel { onPicked: (id, url, mime, emoji) => composer.sendSticker(id) }
Item {
    id: panel

    signal picked(double id, string url, string mime, string emoji)

    StickerPanelModel {
        id: stickers
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: stickers.state === "loading"
        visible: running
    }

    Text {
        anchors.centerIn: parent
        visible: stickers.state === "failed"
        text: S.t("Retry", "تلاش دوباره")
        font: Theme.ts(14, 600)
        color: Theme.tokens.accent
        Accessible.role: Accessible.Button
        Accessible.name: text

        MouseArea {
            anchors.fill: parent
            anchors.margins: -10
            onClicked: stickers.retry()
        }
    }

    Text {
        anchors.fill: parent
        anchors.margins: 24
        visible: stickers.empty
        text: S.t("No sticker packs yet. Add some in Settings › Stickers and GIFs.",
                  "هنوز بسته‌ی استیکری ندارید. از تنظیمات › استیکر و گیف اضافه کنید.")
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Theme.ts(14)
        color: Theme.tokens.textSecondary
    }

    Column {
        anchors.fill: parent
        visible: stickers.state === "loaded" && !stickers.empty

        Flickable {
            id: strip

            width: parent.width
            height: 48
            clip: true
            contentWidth: tiles.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds

            Row {
                id: tiles

                Repeater {
                    model: stickers.packs
                    onItemAdded: (index, item) => {
                        const tile = item as PackTile;
                        if (!tile)
                            return;
                        tile.selected = Qt.binding(() => tile.packId === stickers.selectedId);
                        tile.chosen.connect(id => stickers.selectPack(id));
                    }

                    PackTile {}
                }
            }
        }

        Text {
            x: 12
            width: parent.width - 24
            height: 22
            text: stickers.selectedName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            font: Theme.ts(12, 600)
            color: Theme.tokens.textSecondary
        }

        StickerGrid {
            id: grid

            // Cells of at most `widest` across, 4 apart: the grid reaches 4 past its right side
            // so that every cell keeps its gap on the right.
            readonly property real widest: stickers.selectedGif ? 120 : 84
            readonly property int columns: Math.max(1, Math.ceil(width / (widest + 4)))

            x: 8
            width: parent.width - 16 + 4
            height: parent.height - strip.height - 22 - 8
            clip: true
            cellWidth: width / columns
            cellHeight: cellWidth
            model: stickers.stickers
            boundsBehavior: Flickable.StopAtBounds

            onPicked: (id, url, mime, emoji) => panel.picked(id, url, mime, emoji)

            delegate: StickerCell {}
        }
    }
}
