import QtQuick
import QtWebEngine
import Quorel.Kit
import Quorel.Web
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

    Loader {
        id: page

        anchors.fill: parent
        active: root.controller !== null && root.script !== ""
        sourceComponent: webView
    }

    Component {
        id: webView

        WebEngineView {
            id: view

            readonly property var hostChannel: WebHost.channelFor(view)

            objectName: "mini-app-view"
            enabled: root.pointerOpen
            profile: WebHost.outsideProfile(root.siteMode, root.userAgentSuffix)
            webChannel: hostChannel
            settings.playbackRequiresUserGesture: false
            settings.javascriptCanOpenWindows: true
            settings.javascriptCanAccessClipboard: false
            settings.localContentCanAccessRemoteUrls: false
            settings.localContentCanAccessFileUrls: false
            settings.pluginsEnabled: false
            settings.pdfViewerEnabled: false

            Component.onCompleted: {
                // The bridge, at the start of every main-frame document, before the page's own
                // scripts, in the page's world.
                const bridge = WebEngine.script();
                bridge.name = "quorel-bridge";
                bridge.sourceCode = root.script;
                bridge.injectionPoint = WebEngineScript.DocumentCreation;
                bridge.worldId = WebEngineScript.MainWorld;
                bridge.runsOnSubFrames = false;
                view.userScripts.insert(bridge);
                root.controller.attach(view, view.webChannel, WebHost.outsideProfileName(root.siteMode));
                view.url = root.url;
            }
            Component.onDestruction: root.controller.detach(view)

            // Zoom is off: Ctrl+wheel and pinch change nothing.
            onZoomFactorChanged: if (zoomFactor !== 1.0)
                zoomFactor = 1.0
            onLoadingChanged: loadingInfo => {
                if (loadingInfo.status === WebEngineView.LoadStartedStatus)
                    root.controller.loadStarted();
                else
                    root.controller.loadEnded(loadingInfo.url);
            }
            onNavigationRequested: request => {
                if (!root.controller.navigate(request.url, request.isMainFrame))
                    request.reject();
            }
            onNewWindowRequested: request => root.controller.openWindow(request.requestedUrl)
            onCanGoBackChanged: root.controller.setCanGoBack(view.canGoBack)
            onUrlChanged: root.controller.moved()
            onCertificateError: error => error.rejectCertificate()
            onFeaturePermissionRequested: (securityOrigin, feature) => {
                view.grantFeaturePermission(securityOrigin, feature, false);
            }
            onRegisterProtocolHandlerRequested: request => request.reject()
            onContextMenuRequested: request => {
                // The Apps page has no long-press menu on links.
                if (root.siteMode && request.linkUrl.toString() !== "")
                    request.accepted = true;
            }

            // Ctrl+wheel and pinch stay out of the page's zoom.
            WheelHandler {
                acceptedModifiers: Qt.ControlModifier
                onWheel: event => event.accepted = true
            }
            PinchHandler {
                target: null
            }
        }
    }
}
