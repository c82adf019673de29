import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Ui.Kit

ApplicationWindow {
    id: root

    width: 1100
    height: 720
    minimumWidth: 360
    minimumHeight: 480
    // The host places the window and then shows it.
    visible: false
    title: "Quorel"
    color: Theme.tokens.background
    font: Theme.ts(14)

    // Direction is per window: Persian mirrors the whole layout.
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    // The window's navigator, toasts, Escape and Back. The application shell's router replaces
    // the placeholder page.
    NavigatorHost {
        initialPage: Component {
            Item {
                Label {
                    anchors.centerIn: parent
                    text: "Quorel"
                    font: Theme.ts(28)
                    color: Theme.tokens.textSecondary
                    opacity: 0.35
                }
            }
        }
    }
}
