pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Kit
import Quorel.Features.Home

// The wide layout's detail pane: a settings page, the chat, the side page, the own profile,
// the explore main pane or, with nothing open, the wallpaper and "Select a conversation". The
// profile and explore pages are placeholders until their parts arrive, but for the "Short
// videos" grid.
Item {
    id: pane

    property HomeModel view: null
    property int roomId: 0
    property int jump: 0
    property Component side: null

    readonly property string kind: view ? view.detail : "empty"
    readonly property string settingsKey: view ? view.settingsPageKey : ""
    readonly property bool reels: view !== null && view.detailScreen === "reels"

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
    // The settings page of the key, in a pane navigator of its own made anew for another key;
    // its first page's Back closes it.
    Repeater {
        model: pane.kind === "settingsPage" ? [pane.settingsKey] : []

        PaneNavigator {
            objectName: "settingsPane"
            width: pane.width
            height: pane.height
            initialPage: Qt.createComponent(pane.view.settingsPageFile)
            initialProperties: pane.view.settingsPageProperties
            onClosed: pane.view.closeSettingsPage()
        }
    }
    Loader {
        anchors.fill: parent
        active: pane.kind === "ownProfile" || (pane.kind === "exploreMain" && !pane.reels)
        source: "Placeholder.qml"
        onLoaded: item.screen = Qt.binding(() => pane.view ? pane.view.detailScreen : "")
    }
    // The "Short videos" page of the explore pane.
    Loader {
        anchors.fill: parent
        active: pane.kind === "exploreMain" && pane.reels
        source: active ? "qrc:/Quorel/Features/Explore/ExploreTab.qml" : ""
        onLoaded: item.reels = true
    }
}
