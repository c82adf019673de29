pragma Singleton

import QtQuick
import Quorel.Kit

// New chats and rooms from anywhere in a window, each answering through `.then`:
//
//   NewChat.showNewMessage(button)                      // the new-message page; when it closes
//   NewChat.pickUsers(row, { exclude: [3], title: "" }) // [{userId, name}] in the order chosen,
//       .then(chosen => { if (chosen) ... })            // or undefined when closed otherwise
//   NewChat.createRoom(row, "channel")                  // the room-creation page
//
// Each is a dialog on a wide window outside a detail pane or panel, a page of the caller's
// navigator otherwise.
QtObject {
    function showNewMessage(context: Item): NavReply {
        return Nav.pushPanel(context, Qt.resolvedUrl("NewMessagePage.qml"), { height: 620 });
    }
    function pickUsers(context: Item, options: var): NavReply {
        const properties = {};
        if (options && options.exclude)
            properties.exclude = options.exclude;
        if (options && options.title)
            properties.title = options.title;
        return Nav.pushPanel(context, Qt.resolvedUrl("UserPicker.qml"), { height: 620, properties: properties });
    }
    function createRoom(context: Item, type: string): NavReply {
        return Nav.pushPanel(context, Qt.resolvedUrl("CreateRoomPage.qml"), { height: 680, properties: { type: type } });
    }
}
