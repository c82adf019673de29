import QtQuick
import Quorel.Ui

// The icon of a room's kind: a robot for a bot, a megaphone for a channel, a hash sign for a
// group, a forum icon for a community; nothing (no size) for other kinds.
Icon {
    id: kind

    property string roomKind
    property bool bot: false
    readonly property var glyph: Pictures.roomTypeIcon(roomKind, bot)

    visible: glyph.name !== undefined
    width: visible ? size : 0
    height: visible ? size : 0
    name: glyph.name !== undefined ? glyph.name : ""
    variant: glyph.variant !== undefined ? glyph.variant : "filled"
    color: Theme.tokens.textSecondary
}
