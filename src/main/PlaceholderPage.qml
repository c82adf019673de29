import QtQuick
import Quorel.Ui
import Quorel.Main

// A routed page whose screen comes later (sign-in, setup, link resolution, guest join,
// invitations, calls, reels).
ShellPlaceholder {
    property string title
    property var args: ({})

    screen: title
    detail: JSON.stringify(args)
}
