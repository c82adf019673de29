import QtQuick
import Quorel.Features.Home
import Quorel.Features.Chat

// A guest sees the in-call strip and the guest room's chat, nothing else.
Column {
    id: guest

    property int roomId: 0

    InCallStrip {
        width: parent.width
    }
    ChatScreen {
        width: parent.width
        height: guest.height - y
        roomId: guest.roomId
    }
}
