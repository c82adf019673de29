import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Shell
import Quorel.Kit
import Quorel.Features.MiniApps
import Quorel.Features.ScreenLock

// The mini-app window (`MiniAppWindowApp`): the theme and language of the preferences (the
// text keeps the system's scale), no router and none of the main window's layers. Its home
// opens the first launch after the first frame, takes later launches from the window's
// socket, keeps the title on the app in front and closes the window with its last app. Every
// screen an app opens lives in its session's own navigator inside the shell.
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

    Behavior on color {
        ColorAnimation {
            duration: 200
        }
    }

    readonly property MiniAppWindowModel home: MiniAppWindowModel {
        launch: Shell.miniAppLaunch
    }
    // The first launch opens once the window has drawn its first frame.
    Connections {
        id: firstFrame

        target: root
        function onFrameSwapped() {
            firstFrame.enabled = false;
            root.home.firstFrame();
        }
    }

    // Disabled while the screen lock covers the window, so its shortcuts stay quiet.
    NavigatorHost {
        enabled: !lockGate.covered
        initialPage: Component {
            // Any press outside the page that shows an open menu closes it.
            ClosesMenu {
                objectName: "miniapp-home"

                MiniAppShell {
                    anchors.fill: parent
                    inOwnWindow: true
                }
            }
        }
    }
    // The screen lock covers this window with the main one.
    LockGate {
        id: lockGate
    }
}
