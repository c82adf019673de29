import QtQuick
import Quorel.Web

// The main window's media page, while the window has a media host: the page that runs the
// call libraries. It shows nothing yet; the call page places it where the call is drawn.
Item {
    id: place

    objectName: "media-host"
    anchors.fill: parent
    enabled: false

    Loader {
        id: page

        width: place.width
        height: place.height
        active: WebHost.media !== null
        // By address: only this load brings in the web engine's types.
        source: "MediaPage.qml"
    }
}
