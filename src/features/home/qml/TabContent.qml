import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Home
import Quorel.Features.Contacts

// The content of the effective tab (the single column when narrow, the list column when wide)
// over the apps tab, which is kept alive from the first time it shows. Every screen here is a
// placeholder until its own part of the application arrives: the chats list, the ads and
// explore pages, the settings list and sidebar and the own profile. The contacts tab is the
// contacts page, whose bar's Back runs the home screen's own.
Item {
    id: content

    property HomeModel view: null
    property int roomId: 0

    readonly property string kind: view ? view.content : "chatsList"
    readonly property bool backBar: kind === "settingsPane" && view !== null && view.settingsBack

    // The apps tab: built the first time the apps tab shows, then hidden while other tabs show.
    Loader {
        anchors.fill: parent
        active: content.view !== null && content.view.appsVisited
        visible: content.view !== null && content.view.effectiveTab === HomeRules.AppsTab
        sourceComponent: Component {
            Placeholder {
                screen: "apps"
            }
        }
    }

    Column {
        anchors.fill: parent
        visible: content.kind !== "apps"

        // The page bar with Back (the narrow settings list of the settings tab).
        Loader {
            width: parent.width
            active: content.backBar
            visible: active
            source: "TabPageBar.qml"
            onLoaded: {
                item.title = Qt.binding(() => S.t("Settings", "تنظیمات"))
                // Back leaves the tab even when there is nothing to go back to (a tab restored
                // at start).
                item.view = Qt.binding(() => content.view)
            }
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
        Placeholder {
            width: parent.width
            height: parent.height - (content.backBar ? y : 0)
            visible: content.kind !== "contacts"
            screen: content.view ? content.view.contentScreen : "chats"
        }
    }
}
