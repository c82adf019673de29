import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Features.MiniApps

// The home screen's Apps tab: the service's Apps page in the web view, on the page background,
// below the top inset and above the bottom space (the given inset when it is a bar of its own,
// else the inset and the floating tab bar's 88). A new web view comes with every switch
// between light and dark (the page loads again in the other theme where the user was); the
// cover with its progress indicator stays until the page is ready, lets every pointer through
// and never comes back.
Rectangle {
    id: tab

    property int topInset: 0
    property int bottomInset: 0
    // The tab is the one in front: its animations run and Back goes through the page.
    property bool running: true
    readonly property AppsTabModel model: AppsTabModel {
        inFront: tab.running && tab.visible
    }

    objectName: "appsTab"
    color: Theme.tokens.background

    Item {
        id: area

        objectName: "appsPage"
        anchors.fill: parent
        anchors.topMargin: tab.topInset
        anchors.bottomMargin: tab.model.bottomInset(tab.bottomInset)

        Loader {
            id: web

            // Keyed by the theme's darkness: a change makes a new view.
            property bool dark: Theme.dark

            // Before the first view (the theme settling while the tab is made) nothing is built.
            function rebuild() {
                if (!web.active)
                    return;
                web.active = false;
                web.active = true;
            }

            anchors.fill: parent
            active: false
            onDarkChanged: web.rebuild()
            sourceComponent: Component {
                MiniAppView {
                    userAgentSuffix: "QuorelApp/1"
                    siteMode: true
                }
            }
            // The address first: the view loads once its controller is there.
            onLoaded: {
                const view = web.item as MiniAppView;
                view.url = tab.model.address(web.dark);
                view.controller = tab.model.controller;
            }
        }
        // The first view once the tab is whole (its model knows its window by then).
        Timer {
            interval: 0
            running: true
            onTriggered: web.active = true
        }
    }

    // The cover: the page's colour and a progress indicator until the page is ready.
    Rectangle {
        objectName: "appsCover"
        anchors.fill: parent
        visible: !tab.model.ready
        color: Theme.tokens.background

        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible && tab.running
        }
    }
}
