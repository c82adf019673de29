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
    // The profile page and the lock gate arrive with their own parts.
    Loader {
        anchors.fill: parent
        active: entryModel.outcome === "profile" || entryModel.outcome === "lock"
        sourceComponent: Component {
            StandIn {}
        }
        onLoaded: {
            item.objectName = Qt.binding(() => entryModel.outcome === "lock" ? "lockGate" : "profilePage")
            item.name = Qt.binding(() => entryModel.outcome === "lock" ? S.t("Locked chat", "گفتگوی قفل‌شده")
                                                                      : S.t("Profile", "نمایه"))
        }
    }
}
