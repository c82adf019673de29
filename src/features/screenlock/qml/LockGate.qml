import QtQuick
import Quorel.Features.ScreenLock

// The screen lock's layer of a window: while the program is locked it lays the unlock pad over
// the whole window; the window's content stays built underneath and keeps its state. Every
// window of the program has one; unlocking in any of them lifts them all.
Item {
    id: gate

    objectName: "layer:LockGate"
    anchors.fill: parent
    enabled: covered

    readonly property bool covered: vm.covered

    // The cover takes the keyboard, so typed digits reach the pad and nothing under it.
    onCoveredChanged: {
        if (covered)
            cover.forceActiveFocus()
    }
    Component.onCompleted: {
        if (covered)
            cover.forceActiveFocus()
    }

    // Whatever under the cover asks for the keyboard later (a page's field on its first show),
    // the pad takes it back while it shows.
    function holdsKeys() {
        for (let item = gate.Window.activeFocusItem; item; item = item.parent) {
            if (item === cover)
                return true
        }
        return false
    }
    function takeKeys() {
        if (covered && !holdsKeys())
            cover.forceActiveFocus()
    }
    Connections {
        target: gate.Window.window
        function onActiveFocusItemChanged() {
            if (gate.covered)
                retake.restart()
        }
    }
    // After the event that moved the focus has been handled.
    Timer {
        id: retake

        interval: 0
        onTriggered: gate.takeKeys()
    }

    LockGateModel {
        id: vm
    }

    PasscodeScreen {
        id: cover

        anchors.fill: parent
        visible: vm.covered
        pad: vm.pad
        biometrics: vm.biometrics
        escapable: vm.escapable
        onBiometricsAsked: vm.askBiometrics()
        onSignOutAsked: vm.signOut()
    }
}
