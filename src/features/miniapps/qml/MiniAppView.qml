import QtQuick
import Quorel.Kit
import Quorel.Features.MiniApps

// One outside page in the web view: a mini app's page, or the Apps page (`siteMode`). The
// controller is its C++ side: it holds the key the bridge script carries, hears the page's
// events, decides every navigation and window, and sends events in. Nothing is granted; the
// pointer stays out while MiniAppPointer.busy or while the route holding the view is not on
// top of its navigator (`route`, when given). Until the bridge script has loaded the view is an
// empty box; a missing script leaves it so.
Item {
    id: root

    // Loaded once, when the web view is created.
    property url url
    property MiniAppViewController controller
    property string userAgentSuffix: ""
    property bool siteMode: false
    // The route that holds the view, and the navigator it is on (the window's by default).
    property var route: null
    property var navigator: Nav.navigator

    readonly property bool onTop: route === null || navigator === null || navigator.top === route
    readonly property bool pointerOpen: !MiniAppPointer.busy && onTop
    readonly property string script: controller ? controller.viewScript() : ""

    // The page, once: made with its profile's choices before its first binding runs.
    function open() {
        if (page.active && page.status === Loader.Null)
            page.setSource("MiniAppWebPage.qml", {
                controller: root.controller,
                siteMode: root.siteMode,
                userAgentSuffix: root.userAgentSuffix
            });
    }

    Component.onCompleted: root.open()

    Loader {
        id: page

        anchors.fill: parent
        active: root.controller !== null && root.script !== ""
        onActiveChanged: root.open()
        onLoaded: {
            const shown = page.item as MiniAppWebPage;
            shown.enabled = Qt.binding(() => root.pointerOpen);
            shown.start(root.url);
        }
    }
}
