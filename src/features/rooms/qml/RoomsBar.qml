import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Newchat

// The frosted bar over the chats list (RoomsList's): the header, and under it the place of the
// folder bar while there are rooms, over a blur of the rows.
GlassBar {
    id: bar

    /// The list the bar belongs to (its body's rows are the backdrop).
    property Item owner: null
    /// Where the folder bar goes.
    readonly property alias folderSlot: folderSlot

    anchors.fill: parent
    backdrop: owner && owner.body ? owner.body.view : null
    bottomLine: true

    RoomsHeader {
        id: header

        width: parent.width
        height: 56
        wide: bar.owner ? bar.owner.wide : false
        profileName: bar.owner ? bar.owner.profileName : ""
        profileImage: bar.owner ? bar.owner.profileImage : ""
        onAvatarPressed: bar.owner.openMainPanel()
        onContactsPressed: Nav.appGo("/contacts")
        onNewRoomPressed: NewChat.showNewMessage(header)
    }
    Item {
        id: folderSlot

        y: 56
        width: parent.width
        height: 46
        visible: bar.owner ? bar.owner.rooms.hasRooms : false
    }
}
