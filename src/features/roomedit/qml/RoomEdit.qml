pragma Singleton

import QtQuick
import Quorel.Kit

// Room editing and invite links from anywhere in a window (the room's page calls them):
//
//   RoomEdit.showEditRoom(button, roomId)     // the room-editing page
//   RoomEdit.showInviteLink(row, roomId)      // the invite link page
//
// Each is a page of the caller's navigator, so it is a panel page when the caller is one.
// The room's picture is RoomPictureModel's (`change()`), placed on the page that shows it.
QtObject {
    function showEditRoom(context: Item, roomId: int): NavReply {
        return Nav.push(context, Qt.resolvedUrl("EditRoomPage.qml"), { properties: { roomId: roomId } });
    }
    function showInviteLink(context: Item, roomId: int): NavReply {
        return Nav.push(context, Qt.resolvedUrl("InviteLinkPage.qml"), { properties: { roomId: roomId } });
    }
}
