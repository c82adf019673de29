import QtQuick
import Quorel.Ui
import Quorel.Features.Login

// The sign-in screen as the window shows it: mirrored in Persian.
LoginFlow {
    width: 440
    height: 760
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true
}
