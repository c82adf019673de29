import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Newchat

// The frosted bar over the chats list (RoomsList's): the header, and under it the place of the
// folder bar while there are rooms, over a blur of the rows.
GlassBar {
    id: bar

    objectName: "roomsBar"
    property bool wide: false
    property string profileName
    property string profileImage
    /// Whether the folder bar shows.
    property bool hasRooms: false
    /// Where the folder bar goes.
    readonly property alias folderSlot: folderSlot

    signal avatarPressed

    anchors.fill: parent
    bottomLine: true

    RoomsHeader {
        id: header

        width: parent.width
        height: 56
        wide: bar.wide
        profileName: bar.profileName
        profileImage: bar.profileImage
        onAvatarPressed: bar.avatarPressed()
        onContactsPressed: Nav.appGo("/contacts")
        onNewRoomPressed: NewChat.showNewMessage(header)
    }
    Item {
        id: folderSlot

        y: 56
        width: parent.width
        height: 46
        visible: bar.hasRooms
    }
}
