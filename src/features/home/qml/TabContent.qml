import QtQuick
import Quorel.Kit
import Quorel.Features.Home
import Quorel.Features.Contacts
import Quorel.Features.Rooms
import Quorel.Features.MiniApps

// The content of the effective tab (the single column when narrow, the list column when wide)
// over the apps tab, which is kept alive from the first time it shows: the chats list, the
// contacts page and the settings list (their bars' Back runs the home screen's own), and
// the own profile, and placeholders for the screens still to come (the ads and explore pages). The
// apps tab is the service's Apps page (AppsTab); the explore tab shows the classic explore grid
// when the server asks for it.
Item {
    id: content

    property HomeModel view: null
    property int roomId: 0

    readonly property string kind: view ? view.content : "chatsList"

    // The apps tab: built the first time the apps tab shows, then hidden while other tabs show.
    Loader {
        anchors.fill: parent
        active: content.view !== null && content.view.appsVisited
        visible: content.view !== null && content.view.effectiveTab === HomeRules.AppsTab
        sourceComponent: Component {
            AppsTab {}
        }
        onLoaded: (item as AppsTab).running = Qt.binding(() => content.view !== null
                                                         && content.view.effectiveTab === HomeRules.AppsTab)
    }

    Column {
        anchors.fill: parent
        visible: content.kind !== "apps"

        RoomsList {
            objectName: "roomsList"
            visible: content.kind === "chatsList"
            width: parent.width
            height: visible ? parent.height : 0
            openRoomId: content.roomId
            profileName: content.view ? content.view.profileName : ""
            profileImage: content.view ? content.view.profileImage : ""
            bottomInset: 88
            onOpenMainPanel: if (content.view) content.view.openMainPanel()
        }
        Loader {
            width: parent.width
            height: parent.height
            active: content.kind === "contacts"
            visible: active
            sourceComponent: Component {
                ContactsPage {
                    backArrow: true
                }
            }
            onLoaded: (item as ContactsPage).back.connect(() => content.view ? content.view.back() : Nav.appBack())
        }
        // The settings list: narrow, alone in the column with Back on the settings tab (which
        // leaves the tab even when there is nothing to go back to, a tab restored at start);
        // wide, the first page of the column's own navigator. It comes in by its file.
        Loader {
            width: parent.width
            height: parent.height
            active: content.kind === "settingsPane" && content.view !== null
            visible: active
            source: !active ? "" : content.view.wide ? "SettingsColumn.qml"
                                                     : "qrc:/Quorel/Features/Settings/SettingsTab.qml"
            onLoaded: {
                if (content.view.wide)
                    return
                item.back = Qt.binding(() => content.view !== null && content.view.settingsBack)
                item.leave.connect(() => content.view ? content.view.back() : Nav.appBack())
            }
        }
        // The explore tab: the classic explore grid while the server asks for it.
        Loader {
            id: classicExplore

            property bool classic: false
            readonly property bool shown: active && classic

            width: parent.width
            height: shown ? parent.height : 0
            active: content.kind === "exploreTab" && content.view !== null
                    && content.view.effectiveTab === HomeRules.ExploreTab
            visible: shown
            source: active ? "qrc:/Quorel/Features/Explore/ExploreClassicSlot.qml" : ""
            onLoaded: classic = Qt.binding(() => item ? item.classic : false)
        }
        // The explore tab otherwise: the wide menu, or the narrow layout of the section.
        Loader {
            id: exploreSwitch

            width: parent.width
            height: active ? parent.height : 0
            active: classicExplore.status === Loader.Ready && !classicExplore.classic
            visible: active
            source: active ? "qrc:/Quorel/Features/Explore/ExploreSwitch.qml" : ""
            onLoaded: {
                item.wide = Qt.binding(() => content.view !== null && content.view.wide)
                item.address = Qt.binding(() => content.view && typeof content.view.explore === "string"
                                          ? content.view.explore : "")
            }
        }
        // The own profile (narrow: its tab), keyed by the signed-in person.
        Loader {
            width: parent.width
            height: active ? parent.height : 0
            active: content.kind === "ownProfile" && content.view !== null && content.view.profileId > 0
            visible: active
            source: active ? "qrc:/Quorel/Features/Explore/PersonProfilePage.qml" : ""
            onLoaded: {
                item.objectName = "my-profile-" + content.view.profileId
                item.ownTab = true
                item.userId = Qt.binding(() => content.view ? content.view.profileId : 0)
            }
        }
        Placeholder {
            visible: content.kind !== "chatsList" && content.kind !== "contacts"
                     && content.kind !== "settingsPane" && content.kind !== "ownProfile" && !classicExplore.shown
                     && !exploreSwitch.active
            width: parent.width
            height: visible ? parent.height : 0
            screen: content.view ? content.view.contentScreen : "chats"
            titleOnly: content.view !== null && content.view.contentTitleOnly
        }
    }
}
