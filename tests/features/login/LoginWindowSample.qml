import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Login

// The sign-in screen inside the window's frame (its navigator, sheets and toasts), mirrored
// in Persian. `flow` is the screen's flow once it is built.
Item {
    id: root

    readonly property var flow: screen ? screen.flow : null
    property Item screen: null

    width: 700
    height: 760
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    NavigatorHost {
        anchors.fill: parent
        initialPage: Component {
            LoginFlow {
                id: login

                Component.onCompleted: root.screen = login
            }
        }
    }
}
