import QtQuick
import Quorel.Ui
import Quorel.Pickers

// The composer's picker: with `stickers` two tabs, "Emoji" and "Stickers", over the emoji
// picker or the sticker panel; without, the emoji picker alone. The tab last chosen in the
// window is the starting one.
//
//   EmojiStickerPicker { stickers: room.canSendStickers; onEmoji: e => ...; onSticker: (id, url, mime, emoji) => ... }
Rectangle {
    id: picker

    property bool stickers: false
    property int tab: stickers ? memory.lastTab : 0

    signal emoji(string emoji)
    signal sticker(double id, string url, string mime, string emoji)

    implicitWidth: 380
    implicitHeight: 440
    color: Theme.tokens.popup(Theme.tokens.card)

    PickerMemory {
        id: memory
    }

    Row {
        id: tabs

        visible: picker.stickers
        x: 8
        y: 6
        width: parent.width - 16
        height: visible ? 36 : 0
        spacing: 6

        Repeater {
            model: [{ icon: "emoji_emotions", label: S.t("Emoji", "ایموجی") },
                    { icon: "sticky_note_2", label: S.t("Stickers", "استیکر") }]
            onItemAdded: (index, item) => {
                const tab = item as PickerTab;
                if (!tab)
                    return;
                tab.current = Qt.binding(() => picker.tab === index);
                tab.chosen.connect(() => {
                    picker.tab = index;
                    memory.lastTab = index;
                });
            }

            PickerTab {}
        }
    }

    Item {
        anchors.top: tabs.bottom
        anchors.topMargin: picker.stickers ? 4 : 0
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right

        EmojiPicker {
            anchors.fill: parent
            visible: picker.tab === 0
            color: "transparent"
            onPicked: emoji => picker.emoji(emoji)
        }

        Loader {
            anchors.fill: parent
            active: picker.stickers && picker.tab === 1
            sourceComponent: StickerPanel {
                onPicked: (id, url, mime, emoji) => picker.sticker(id, url, mime, emoji)
            }
        }
    }
}
