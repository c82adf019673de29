import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Features.Chat

// The page a room's address opens: a spinner while undecided, then the chat, the chat-lock
// gate, the owner's profile of a person's channel, or (a community) a spinner until the router
// has gone to its explore page.
Item {
    id: screen

    property int roomId: 0
    property int jump: 0
    /// A back button in the header (the narrow layout of the main window).
    property bool back: false
    readonly property alias entry: entryModel

    objectName: "chatScreen"

    ChatScreenModel {
        id: entryModel

        roomId: screen.roomId
        jump: screen.jump
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.tokens.background
        visible: entryModel.outcome === "progress" || entryModel.outcome === "redirect"

        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }
    Loader {
        anchors.fill: parent
        active: entryModel.outcome === "chat"
        sourceComponent: Component {
            ChatView {}
        }
        onLoaded: {
            item.roomId = Qt.binding(() => screen.roomId)
            item.jump = Qt.binding(() => screen.jump)
            item.back = Qt.binding(() => screen.back)
        }
    }
    // The lock gate while the room counts as locked; the right code (or a lock that went)
    // brings the chat back, and the application going to the background brings the gate again.
    Loader {
        objectName: "lockGate"
        anchors.fill: parent
        active: entryModel.outcome === "lock"
        sourceComponent: Component {
            ChatLockGate {}
        }
        onLoaded: item.room = Qt.binding(() => screen.roomId)
    }
    // The owner's info page, without the room.
    Loader {
        objectName: "profilePage"
        anchors.fill: parent
        active: entryModel.outcome === "profile"
        source: active ? "qrc:/Quorel/Features/RoomInfo/UserInfoPage.qml" : ""
        onLoaded: item.userId = entryModel.owner
    }
}
