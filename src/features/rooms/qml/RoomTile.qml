import QtQuick
import Quorel.Features.Rooms

// One row of the chats list (RoomTileItem lays it out and draws it), as wide as its list and
// read out as a button named by its room and its preview.
RoomTileItem {
    width: ListView.view ? ListView.view.width : 360
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
}
