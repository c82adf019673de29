import QtQuick
import QtWebEngine
import Quorel.Web

// The media page itself: the application's own page in the account's profile, with the
// host's bridge on its web channel. What it may do is the host's to say: it goes nowhere but
// its own page, opens no window, takes no certificate the engine doubts, is granted only what
// the host grants, and its console reaches the host (which never logs the message).
WebEngineView {
    id: view

    readonly property var host: WebHost.media
    // The web engine's objects, as WebHost hands them out.
    readonly property var hostProfile: WebHost.mediaProfile
    readonly property var hostChannel: WebHost.channelFor(view)

    objectName: "media-page"
    // Not drawn unless a call page placed it, yet always shown: a hidden view brings the
    // engine down when its renderer ends.
    opacity: WebHost.mediaArea !== null ? 1 : 0
    profile: hostProfile
    url: host ? host.pageUrl : ""
    backgroundColor: "transparent"
    webChannel: hostChannel
    settings.playbackRequiresUserGesture: false
    // Servers on the local network may speak plain ws://.
    settings.allowRunningInsecureContent: true
    settings.javascriptCanOpenWindows: false
    settings.javascriptCanAccessClipboard: false
    settings.localContentCanAccessRemoteUrls: false
    settings.localContentCanAccessFileUrls: false
    // Screen sharing: the engine asks the host, which grants capture to this page's origin only.
    settings.screenCaptureEnabled: true
    settings.pluginsEnabled: false
    settings.pdfViewerEnabled: false
    settings.autoLoadImages: true

    Component.onCompleted: host.attachView(view, view.webChannel)

    onLoadingChanged: loadingInfo => {
        if (loadingInfo.status === WebEngineView.LoadSucceededStatus)
            host.pageLoaded(true);
        else if (loadingInfo.status === WebEngineView.LoadFailedStatus)
            host.pageLoaded(false);
    }
    onNavigationRequested: request => {
        if (!host.admitsNavigation(request.url, request.isMainFrame))
            request.reject();
    }
    onNewWindowRequested: request => host.refused("window")
    onCertificateError: error => {
        error.rejectCertificate();
        host.refused("certificate");
    }
    onFeaturePermissionRequested: (securityOrigin, feature) => {
        view.grantFeaturePermission(securityOrigin, feature, host.grants(securityOrigin, feature));
    }
    onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) => {
        host.consoleMessage(level, sourceID, lineNumber);
    }
    onRenderProcessTerminated: (terminationStatus, exitCode) => host.rendererGone()
    onJavaScriptDialogRequested: request => {
        request.accepted = true;
        request.dialogReject();
    }
    onAuthenticationDialogRequested: request => {
        request.accepted = true;
        request.dialogReject();
    }
    onFileDialogRequested: request => {
        request.accepted = true;
        request.dialogReject();
    }
    onContextMenuRequested: request => {
        request.accepted = true;
    }
}
