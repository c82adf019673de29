import QtQuick
import Quorel.Ui
import Quorel.Features.Onboarding

// First-run setup as the window shows it: mirrored in Persian.
OnboardingScreen {
    width: 440
    height: 760
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true
}
