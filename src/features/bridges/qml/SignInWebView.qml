import QtQuick
import QtWebEngine
import Quorel.Features.Bridges

// The web view of CookieLoginPage: the network's site in its sign-in profile, the header
// recorder injected at the start of every main-frame document (by the model), each finished
// load of the main frame checked. The site may go anywhere on the web; its new windows load
// here, so the sign-in stays in the page. Nothing is granted; doubtful certificates refused.
WebEngineView {
    id: view

    property CookieLoginModel model

    // Hands the view to the model (the recorder, the initial cookies) and loads `address`.
    function start(address: url) {
        view.model.attachView(view);
        view.url = address;
    }

    // Runs a script of the model in the main frame; its result goes back with the ticket.
    function evaluate(ticket: var, script: var) {
        view.runJavaScript(script, result => {
            if (view.model)
                view.model.scriptDone(ticket, result);
        });
    }

    objectName: "signInWebView"
    settings.javascriptCanOpenWindows: true
    settings.javascriptCanAccessClipboard: false
    settings.localContentCanAccessRemoteUrls: false
    settings.localContentCanAccessFileUrls: false
    settings.pluginsEnabled: false
    settings.pdfViewerEnabled: false

    Component.onDestruction: if (view.model)
        view.model.detachView(view)

    onLoadingChanged: loadingInfo => {
        if (view.model && loadingInfo.status !== WebEngineView.LoadStartedStatus)
            view.model.loaded(loadingInfo.url);
    }
    onNavigationRequested: request => {
        if (!view.model || !view.model.navigates(request.url, request.isMainFrame))
            request.reject();
    }
    onNewWindowRequested: request => {
        if (view.model && view.model.navigates(request.requestedUrl, true))
            view.url = request.requestedUrl;
    }
    onCertificateError: error => error.rejectCertificate()
    onFeaturePermissionRequested: (securityOrigin, feature) => {
        view.grantFeaturePermission(securityOrigin, feature, false);
    }
    onRegisterProtocolHandlerRequested: request => request.reject()
    // The site's console stays out of the log: what it writes may carry its session.
    onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) => {}
}
