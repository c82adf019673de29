import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Shell
import Quorel.Kit
import Quorel.Features.Contacts
import Quorel.Features.MiniApps
import Quorel.Features.Notifications
import Quorel.Features.Phone
import Quorel.Features.ScreenLock
import Quorel.Features.Standby
import Quorel.Features.Update
import Quorel.Web

// The main window (`App`). From the outside in: the text scale (Theme.ts), Escape and a press
// outside a text field, the pointer guard (NavigatorHost), the arrow keys of right-to-left
// fields (AppWindow), the screen lock, update watcher, contact sync, share-in, incoming calls,
// save toasts (C++, SaveToasts), in-app notifications and the phone, around a stack of the
// router's page under the keyring banner, the connection banner, the mini-app layer and the
// standby cover. The media page of calls sits at the bottom, showing nothing of its own.
ApplicationWindow {
    id: root

    width: 1100
    height: 720
    minimumWidth: 360
    minimumHeight: 480
    // The host places the window and then shows it.
    visible: false
    title: S.t("Quorel", "کورل")
    color: Theme.tokens.background
    font: Theme.ts(14)

    // Direction is per window: Persian mirrors the whole layout.
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Behavior on color {
        ColorAnimation {
            duration: 200
        }
    }

    // The page that runs the call libraries, while the window has calls.
    MediaHostView {}

    // The stack, bottom to top. Disabled while the screen lock covers the window: its shortcuts
    // and pointer handlers stay quiet, so nothing under the cover changes.
    Item {
        id: stack

        anchors.fill: parent
        enabled: !lockGate.covered

        // "Your sign-in could not be saved", above the pages while it shows.
        KeyringBanner {
            id: keyringBanner

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
        }
        Item {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: keyringBanner.bottom
            anchors.bottom: parent.bottom

            // The router's pages, floating routes, toasts, the pointer guard and Escape.
            NavigatorHost {}
            // 72 pixels down, or under the bars the page keeps at its top when they reach
            // further (a chat's header and pinned bar).
            ConnectionBanner {
                anchors.horizontalCenter: parent.horizontalCenter
                y: Math.max(72, Nav.topBarsBottom - parent.y + 8)
            }
        }
        MiniAppLayer {}
        StandbyCover {}
    }

    // The layers around the stack, innermost first (an outer layer draws above an inner one).
    // The desk phone's floating card while a SIP call rings or runs.
    PhoneLayer {}
    // New-message banners (system notifications while away).
    MessageBanner {
        objectName: "layer:MessageNotifier"
    }
    // Incoming room calls have no view of their own here: IncomingCallListener (C++, a service
    // of the main window) shows their card as an overlay of the root navigator, which lies
    // under the screen lock.
    Item {
        objectName: "layer:IncomingCallListener"
        anchors.fill: parent
        enabled: false
    }
    // Share-in has no view of its own: ShareIn (C++), fed by the links channel, offers a share
    // after sign-in through the "Forward to" panel on the root navigator.
    // The address book's upload after a sign-in, without a view of its own.
    ContactsAutoSync {}
    UpdateWatcher {
        objectName: "layer:UpdateWatcher"
        anchors.fill: parent
    }
    // The screen lock, above every other layer.
    LockGate {
        id: lockGate
    }

    // A press outside the focused text field closes the keyboard (takes its focus).
    TapHandler {
        target: null
        gesturePolicy: TapHandler.DragThreshold
        grabPermissions: PointerHandler.ApprovesTakeOverByAnything
        onPressedChanged: {
            if (pressed)
                Shell.closeKeyboardOutside(root.activeFocusItem, point.scenePosition);
        }
    }
}
