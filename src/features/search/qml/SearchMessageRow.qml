import QtQuick
import Quorel.Features.Chat

// A message found, with its room's name; a tap opens it in its room.
ServerMessageTile {
    id: message

    required property SearchRow entry

    height: implicitHeight
    author: entry.author
    body: entry.body
    time: entry.time
    roomName: entry.roomName
    attachments: entry.attachments
    tappable: true
    onTapped: message.entry.activated(message.entry.index)
}
