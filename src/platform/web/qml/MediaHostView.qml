import QtQuick
import Quorel.Web

// The main window's media page, while the window has a media host: the page that runs the
// call libraries. It stays loaded here, in the window's root; a call page places it in its
// grid while it shows (WebHost.mediaArea), so leaving that page never ends the call.
Item {
    id: place

    objectName: "media-host"
    anchors.fill: parent
    enabled: false

    Loader {
        id: page

        readonly property bool placed: WebHost.mediaArea !== null

        parent: placed ? WebHost.mediaArea : place
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        active: WebHost.media !== null
        // By address: only this load brings in the web engine's types.
        source: "MediaPage.qml"
    }
}
