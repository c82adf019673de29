import QtQuick
import Quorel.Ui
import Quorel.Kit

// The wide layout's detail pane: a navigator of its own whose first page is `initialPage`.
// Pages pushed inside stay inside; Escape and Back pop them; the first page's bar closes the
// whole pane through `closed`.
//
//   PaneNavigator { initialPage: roomPage; onClosed: home.closeDetail() }
FocusScope {
    id: pane

    property Component initialPage: null
    property var initialProperties: ({})
    readonly property Navigator navigator: paneNavigator
    signal closed

    clip: true
    activeFocusOnTab: false
    NavScope.marker: NavScope.DetailPane
    NavScope.closeAction: () => pane.closed()
    Accessible.role: Accessible.Pane

    Navigator {
        id: paneNavigator

        parentNavigator: Nav.navigator
    }
    NavigatorView {
        id: view

        anchors.fill: parent
        navigator: paneNavigator
        focus: true
    }

    Component.onCompleted: {
        if (initialPage)
            Nav.push(view, initialPage, { properties: initialProperties });
    }
}
