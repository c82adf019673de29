import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Shell
import Quorel.Kit
import Quorel.Features.Home

// The mini-app window (`MiniAppWindowApp`), opened with its first launch. Its pages and
// socket come with the mini apps.
ApplicationWindow {
    id: root

    width: 420
    height: 760
    minimumWidth: 360
    minimumHeight: 480
    visible: false
    title: "Quorel"
    color: Theme.tokens.background
    font: Theme.ts(14)
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    NavigatorHost {
        initialPage: Component {
            Placeholder {
                screen: "miniApp"
            }
        }
    }
}
