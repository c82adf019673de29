import QtQuick
import QtWebEngine
import Quorel.Web
import Quorel.Features.MiniApps

// The web view of MiniAppView: an outside page in the account's profile (the Apps page's own
// with `siteMode`), the bridge script injected at the start of every main-frame document, every
// navigation, window and permission decided by the controller. start() loads the address once.
WebEngineView {
    id: view

    property MiniAppViewController controller
    property bool siteMode: false
    property string userAgentSuffix: ""
    readonly property var hostChannel: WebHost.channelFor(view)
    // The web engine's objects, as WebHost hands them out.
    readonly property var hostProfile: WebHost.outsideProfile(view.siteMode, view.userAgentSuffix)

    // Hands the view to the controller (which injects the bridge) and loads `address`.
    function start(address: url) {
        view.controller.attach(view, view.webChannel, WebHost.outsideProfileName(view.siteMode));
        view.url = address;
    }

    objectName: "mini-app-view"
    profile: hostProfile
    webChannel: hostChannel
    settings.playbackRequiresUserGesture: false
    settings.javascriptCanOpenWindows: true
    settings.javascriptCanAccessClipboard: false
    settings.localContentCanAccessRemoteUrls: false
    settings.localContentCanAccessFileUrls: false
    settings.pluginsEnabled: false
    settings.pdfViewerEnabled: false

    Component.onDestruction: if (view.controller)
        view.controller.detach(view)

    // Zoom is off: Ctrl+wheel and pinch change nothing.
    onZoomFactorChanged: if (view.zoomFactor !== 1.0)
        view.zoomFactor = 1.0
    onLoadingChanged: loadingInfo => {
        if (!view.controller)
            return;
        if (loadingInfo.status !== WebEngineView.LoadStartedStatus)
            view.controller.loadEnded(loadingInfo.url);
        view.controller.setCanGoBack(view.canGoBack);
    }
    // Without its controller the view goes nowhere.
    onNavigationRequested: request => {
        if (!view.controller || !view.controller.navigate(request.url, request.isMainFrame))
            request.reject();
    }
    onNewWindowRequested: request => {
        if (view.controller)
            view.controller.openWindow(request.requestedUrl, request.userInitiated);
    }
    onCanGoBackChanged: if (view.controller)
        view.controller.setCanGoBack(view.canGoBack)
    onUrlChanged: {
        if (!view.controller)
            return;
        view.controller.setCanGoBack(view.canGoBack);
        view.controller.moved();
    }
    onCertificateError: error => error.rejectCertificate()
    onFeaturePermissionRequested: (securityOrigin, feature) => {
        view.grantFeaturePermission(securityOrigin, feature, false);
    }
    onRegisterProtocolHandlerRequested: request => request.reject()
    onContextMenuRequested: request => {
        // The Apps page has no long-press menu on links.
        if (view.siteMode && request.linkUrl.toString() !== "")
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
