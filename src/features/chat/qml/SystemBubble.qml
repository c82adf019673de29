import QtQuick
import Quorel.Features.Chat
import Quorel.Features.Rooms
import Quorel.Ui

// A system message's row: its line, the event in the meta (JSON text) told with the member who
// did it. MessageBubble makes it only for system messages (its glass is not cheap).
//
//   SystemBubble { row: messageBubble }
SystemRow {
    id: part

    /// The row it stands in.
    required property MessageBubble row

    objectName: "bubbleSystem"
    width: part.row.width
    text: RoomTexts.systemText(S.localeName, (part.row.message.meta ?? "") !== "" ? part.row.message.meta : "{}",
                               part.row.message.authorName ?? "")
}
