import QtQuick
import Quorel.Ui
import Quorel.Kit

// The window's frame: its root navigator with every page and floating route, the toasts, the
// pointer guard, Escape (closes the top route) and the mouse's Back button (closes the top
// route, else goes one address back). `initialPage` is shown until the router gives pages.
Item {
    id: host

    property Component initialPage: null

    anchors.fill: parent

    PointerGuard {
        anchors.fill: parent
    }
    NavigatorView {
        anchors.fill: parent
        navigator: Nav.navigator
    }
    ToastHost {}

    // A Shortcut is no item: it follows the host's enabled state only through its own (the
    // screen lock disables the host while it covers the window).
    Shortcut {
        enabled: host.enabled
        sequences: ["Escape"]
        autoRepeat: true
        onActivated: Nav.escape(host.Window.activeFocusItem)
    }
    Shortcut {
        enabled: host.enabled
        sequences: ["Back"]
        onActivated: Nav.back(host.Window.activeFocusItem)
    }
    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: Nav.back(host.Window.activeFocusItem)
    }

    Binding {
        target: Nav
        property: "windowWidth"
        value: host.width
    }

    Component.onCompleted: {
        if (initialPage && Nav.navigator.depth === 0)
            Nav.push(host, initialPage);
    }
}
