import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Shell
import Quorel.Kit
import Quorel.Features.Chat
import Quorel.Features.ScreenLock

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

    // Disabled while the screen lock covers the window, so its shortcuts stay quiet.
    NavigatorHost {
        enabled: !lockGate.covered
        initialPage: Component {
            ChatScreen {
                roomId: Shell.roomId
                jump: Shell.jump
            }
        }
    }
    // The screen lock covers this window with the main one.
    LockGate {
        id: lockGate
    }
}
