pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Home

// The wide layout's detail pane: a settings page, the chat, the side page, the own profile,
// the explore main pane (a feed section or the page of any other explore place) or, with
// nothing open, the wallpaper and "Select a conversation".
Item {
    id: pane

    property HomeModel view: null
    property int roomId: 0
    property int jump: 0
    property Component side: null

    readonly property string kind: view ? view.detail : "empty"
    readonly property string settingsKey: view ? view.settingsPageKey : ""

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
    // The own profile (wide), keyed by the signed-in person ("my-profile-<id>").
    Loader {
        anchors.fill: parent
        active: pane.kind === "ownProfile" && pane.view !== null && pane.view.profileId > 0
        source: active ? "qrc:/Quorel/Features/Explore/PersonProfilePage.qml" : ""
        onLoaded: {
            item.objectName = "my-profile-" + pane.view.profileId
            item.ownTab = true
            item.userId = Qt.binding(() => pane.view ? pane.view.profileId : 0)
        }
    }
    // The explore main pane comes in by its address, as the chat does.
    Loader {
        anchors.fill: parent
        active: pane.kind === "exploreMain" && pane.view !== null
        source: active ? "qrc:/Quorel/Features/Explore/ExploreMainPane.qml" : ""
        onLoaded: item.address = Qt.binding(() => pane.view ? pane.view.placeAddress : "")
    }
}
