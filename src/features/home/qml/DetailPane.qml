pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Home

// The wide layout's detail pane: a settings page, the chat, the side page, the own profile,
// the explore main pane or, with nothing open, the wallpaper and "Select a conversation". The
// explore places still to come (a room, the businesses, the ads) are placeholders.
Item {
    id: pane

    property HomeModel view: null
    property int roomId: 0
    property int jump: 0
    property Component side: null

    readonly property string kind: view ? view.detail : "empty"
    readonly property string settingsKey: view ? view.settingsPageKey : ""
    readonly property bool reels: view !== null && view.detailScreen === "reels"
    /// The hashtag of a tag's address: its page stands in the explore main pane.
    readonly property string tag: view ? view.exploreTag : ""
    /// The post of a post's address: its page stands in the explore main pane.
    readonly property int postRoom: kind === "exploreMain" && view !== null ? view.explorePostRoom : 0
    readonly property int postSeq: view ? view.explorePostSeq : 0
    /// The explore main pane of the feed sections and the page of all communities.
    readonly property bool mainPane: kind === "exploreMain" && view !== null
                                     && (view.exploreView === "forYou" || view.exploreView === "following"
                                         || view.exploreView === "communities" || view.exploreView === "browse")
                                     && view.exploreTag === "" && view.explorePerson.userId === 0
                                     && view.explorePostRoom === 0 && !reels
    /// A person's explore place: the profile stands in the explore main pane.
    readonly property real person: kind === "exploreMain" && view !== null ? view.explorePerson.userId : 0
    /// A room's explore place: its profile stands in the explore main pane.
    readonly property real exploreRoom: kind === "exploreMain" && view !== null ? view.exploreRoomId : 0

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
        active: pane.kind === "exploreMain" && !pane.reels && pane.tag === "" && !pane.mainPane
                && pane.person === 0 && pane.postRoom === 0 && pane.exploreRoom === 0
        source: "Placeholder.qml"
        onLoaded: item.screen = Qt.binding(() => pane.view ? pane.view.detailScreen : "")
    }
    // A person's profile in the explore main pane.
    Loader {
        anchors.fill: parent
        active: pane.person > 0
        source: active ? "qrc:/Quorel/Features/Explore/PersonProfilePage.qml" : ""
        onLoaded: {
            item.userId = Qt.binding(() => pane.person)
            item.tab = Qt.binding(() => pane.view ? pane.view.explorePerson.tab : "")
            item.review = Qt.binding(() => pane.view !== null && pane.view.explorePerson.review)
            item.apply = Qt.binding(() => pane.view !== null && pane.view.explorePerson.apply)
        }
    }
    // A room's profile in the explore main pane.
    Loader {
        anchors.fill: parent
        active: pane.exploreRoom > 0
        source: active ? "qrc:/Quorel/Features/Explore/RoomProfilePage.qml" : ""
        onLoaded: item.roomId = Qt.binding(() => pane.exploreRoom)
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
    // The "Short videos" page of the explore pane.
    Loader {
        anchors.fill: parent
        active: pane.kind === "exploreMain" && pane.reels
        source: active ? "qrc:/Quorel/Features/Explore/ExploreTab.qml" : ""
        onLoaded: item.reels = true
    }
    // A hashtag's page, made anew for each tag (its list keeps the tag it started with); its
    // Back goes one address back.
    Loader {
        id: tagPage

        property string madeFor

        anchors.fill: parent
        active: pane.kind === "exploreMain" && pane.tag !== ""
        source: "qrc:/Quorel/Features/Feed/HashtagPage.qml"
        onLoaded: {
            madeFor = pane.tag
            item.tag = madeFor
        }
        Connections {
            target: tagPage.item
            ignoreUnknownSignals: true

            function onBack() {
                Nav.appBack()
            }
        }
    }
    onTagChanged: {
        if (tagPage.item && pane.tag !== "" && pane.tag !== tagPage.madeFor) {
            tagPage.source = ""
            tagPage.source = "qrc:/Quorel/Features/Feed/HashtagPage.qml"
        }
    }
    onPostRoomChanged: remakePost()
    onPostSeqChanged: remakePost()
    function remakePost() {
        if (postPage.item && pane.postRoom > 0 && pane.postRoom + "/" + pane.postSeq !== postPage.madeFor) {
            postPage.source = ""
            postPage.source = "qrc:/Quorel/Features/Feed/PostRoute.qml"
        }
    }
    // A post's page, made anew for each post (its route takes the post once); its Back goes one
    // address back.
    Loader {
        id: postPage

        property string madeFor

        anchors.fill: parent
        active: pane.postRoom > 0
        source: "qrc:/Quorel/Features/Feed/PostRoute.qml"
        onLoaded: {
            // Read from the view: this property's own bindings may not have caught up yet.
            item.roomId = pane.view.explorePostRoom
            item.seq = pane.view.explorePostSeq
            madeFor = item.roomId + "/" + item.seq
        }
        Connections {
            target: postPage.item
            ignoreUnknownSignals: true

            function onBack() {
                Nav.appBack()
            }
        }
    }
    // The explore main pane comes in by its address, as the chat does.
    Loader {
        anchors.fill: parent
        active: pane.mainPane
        source: active ? "qrc:/Quorel/Features/Explore/ExploreMainPane.qml" : ""
        onLoaded: item.address = Qt.binding(() => pane.view && typeof pane.view.explore === "string"
                                            ? pane.view.explore : "")
    }
}
