import QtQuick
import Quorel.Kit

// The emoji picker as the content of a sheet or popup (Pickers.pickEmoji): a pick closes it
// with the emoji.
EmojiPicker {
    id: content

    onPicked: emoji => Nav.close(content, emoji)
}
