import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Main
import Quorel.Ui.Kit

// A room window (`RoomWindowApp`): one chat, its own one-route router, the text scale and the
// arrow keys of right-to-left fields; none of the main window's layers. The window's socket
// conversation and audio relay start from its scope.
ApplicationWindow {
    id: root

    width: 720
    height: 720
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
            ShellPlaceholder {
                screen: "ChatScreen"
                detail: S.t("Room " + S.digits(Shell.roomId), "گفتگوی " + S.digits(Shell.roomId))
                        + (Shell.jump > 0 ? " · " + S.digits(Shell.jump) : "")
            }
        }
    }
}
