import QtQuick
import Quorel.Features.Home

// The wide layout's detail pane: a settings page, the chat, the side page, the own profile,
// the explore main pane or, with nothing open, the wallpaper and "Select a conversation". The
// profile, explore and settings pages are placeholders until their parts arrive.
Item {
    id: pane

    property HomeModel view: null
    property int roomId: 0
    property int jump: 0
    property Component side: null

    readonly property string kind: view ? view.detail : "empty"

    EmptyPane {
        anchors.fill: parent
        visible: pane.kind === "empty"
        wallpaper: pane.view ? pane.view.wallpaper : "none"
    }
    Loader {
        anchors.fill: parent
        active: pane.kind === "side"
        sourceComponent: pane.side
    }
    // The chat comes in by its address, so the home screen does not load the conversation
    // view's types until a chat is opened.
    Loader {
        anchors.fill: parent
        active: pane.kind === "chat"
        source: "qrc:/Quorel/Features/Chat/ChatScreen.qml"
        onLoaded: {
            item.roomId = Qt.binding(() => pane.roomId)
            item.jump = Qt.binding(() => pane.jump)
        }
    }
    Loader {
        anchors.fill: parent
        active: pane.kind === "ownProfile" || pane.kind === "exploreMain" || pane.kind === "settingsPage"
        sourceComponent: Component {
            Placeholder {}
        }
        onLoaded: item.screen = Qt.binding(() => pane.view ? pane.view.detailScreen : "")
    }
}
