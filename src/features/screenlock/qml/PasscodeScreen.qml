pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.ScreenLock

// The six-digit pad of the screen lock. Pushed as a page in create mode (`create: true`), it asks
// for a new passcode twice and closes with it as its result (nothing when the user leaves).
// Laid over a window by LockGate in unlock mode (`pad` is the gate's), it has no bar and no way
// out but unlocking, or "Sign out" when no passcode can be read (`escapable`). The dots and the
// keypad run left to right in both languages; keys show the interface's digits.
//
//   Nav.push(row, Qt.resolvedUrl(".../PasscodeScreen.qml"), { properties: { create: true } })
//       .then(passcode => { if (passcode) vm.turnOn(passcode) })
Rectangle {
    id: screen

    property bool create: false
    /// Unlock mode: the gate's pad.
    property PasscodePad pad: create ? ownPad : null
    /// Unlock mode: the fingerprint key shows.
    property bool biometrics: false
    /// Unlock mode: "Sign out" shows.
    property bool escapable: false
    /// "Sign out" was pressed: the pad asks whether to.
    property bool confirmingSignOut: false
    signal biometricsAsked
    signal signOutAsked

    objectName: "passcodeScreen"
    color: Theme.tokens.background
    focus: true
    // A pad pushed as a page takes the keyboard once it is in place, so digits can be typed
    // at once.
    Timer {
        interval: 0
        running: screen.create
        onTriggered: screen.forceActiveFocus()
    }

    PasscodePad {
        id: ownPad

        mode: PasscodePad.Create
        onCreated: passcode => Nav.pop(screen, passcode)
    }

    readonly property string title: {
        if (!create)
            return S.t("Enter passcode", "رمز عددی را وارد کنید")
        return pad && pad.confirming ? S.t("Confirm passcode", "رمز عددی را تأیید کنید")
                                     : S.t("Set a passcode", "یک رمز عددی تعیین کنید")
    }
    readonly property string errorLine: {
        if (!pad)
            return ""
        if (pad.waitSeconds > 0)
            return S.t("Too many tries. Try again in %1 s", "تلاش‌های زیاد. %1 ثانیهٔ دیگر دوباره امتحان کنید")
                .arg(S.digits(String(pad.waitSeconds)))
        switch (pad.error) {
        case PasscodePad.Wrong:
            return S.t("Wrong passcode", "رمز اشتباه است")
        case PasscodePad.Mismatch:
            return S.t("The passcodes do not match", "رمزها یکسان نیستند")
        }
        return ""
    }

    // Digits typed on the keyboard count as keys too.
    Keys.onPressed: event => {
        if (!pad)
            return
        if (event.key === Qt.Key_Backspace) {
            pad.backspace()
            event.accepted = true
        } else if (event.text.length === 1) {
            pad.digit(event.text)
            event.accepted = true
        }
    }

    // Presses never reach the window under the cover.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onPressed: screen.forceActiveFocus()
        onWheel: wheel => wheel.accepted = true
    }

    PageBar {
        id: bar

        visible: screen.create
        anchors.left: parent.left
        anchors.right: parent.right
        title: S.t("Screen lock", "قفل صفحه")
    }

    Flickable {
        id: flick

        anchors.fill: parent
        anchors.topMargin: screen.create ? bar.height : 0
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true

        Column {
            id: column

            x: 24
            y: Math.max(24, (flick.height - implicitHeight) / 2)
            width: parent.width - 48

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "lock"
                variant: "round"
                size: 40
                color: Theme.tokens.link
            }
            Item {
                width: 1
                height: 16
            }
            Text {
                objectName: "passcodeTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: screen.title
                font: Theme.ts(18, 600)
                color: Theme.tokens.textHeading
            }
            Item {
                width: 1
                height: 24
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 18
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true

                Repeater {
                    model: 6

                    Rectangle {
                        required property int index
                        readonly property bool filled: screen.pad !== null && screen.pad.entered > index

                        objectName: "passcodeDot"
                        width: 16
                        height: 16
                        radius: 8
                        color: filled ? Theme.tokens.accent : "transparent"
                        border.width: 2
                        border.color: filled ? Theme.tokens.accent : Theme.tokens.textSecondary
                    }
                }
            }
            Text {
                objectName: "passcodeError"
                width: parent.width
                height: 30
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                text: screen.errorLine
                font: Theme.ts(13, 500)
                color: Theme.tokens.danger
            }
            Grid {
                anchors.horizontalCenter: parent.horizontalCenter
                columns: 3
                columnSpacing: 22
                rowSpacing: 14
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true

                Repeater {
                    // "*" is the fingerprint key (or its empty place), "<" the backspace key.
                    model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "<"]

                    Item {
                        id: key

                        required property string modelData
                        readonly property bool backspace: modelData === "<"
                        readonly property bool fingerprint: modelData === "*"
                        readonly property bool shown: !fingerprint || (!screen.create && screen.biometrics)

                        // The fingerprint key's place stays when it is not offered, so 0 keeps
                        // the middle.
                        objectName: backspace ? "passcodeBackspace"
                                              : (fingerprint ? (shown ? "passcodeFingerprint" : "") : "passcode-" + modelData)
                        width: 72
                        height: 72
                        opacity: shown ? 1 : 0
                        Accessible.role: Accessible.Button
                        Accessible.name: backspace ? S.t("Delete", "حذف")
                                                   : (fingerprint ? S.t("Fingerprint", "اثر انگشت") : modelData)

                        Rectangle {
                            anchors.fill: parent
                            visible: !key.backspace && !key.fingerprint
                            radius: 36
                            color: Theme.tokens.fill
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 36
                            color: Theme.tokens.accent
                            opacity: tap.pressed ? 0.16 : (tap.containsMouse ? 0.06 : 0)
                        }
                        Text {
                            anchors.centerIn: parent
                            visible: !key.backspace && !key.fingerprint
                            textFormat: Text.PlainText
                            text: S.digits(key.modelData)
                            font: Theme.ts(26, 500)
                            color: Theme.tokens.textHeading
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: key.backspace || key.fingerprint
                            name: key.backspace ? "backspace" : "fingerprint"
                            variant: "outlined"
                            size: key.fingerprint ? 32 : 26
                            color: key.fingerprint ? Theme.tokens.link : Theme.tokens.textHeading
                        }
                        MouseArea {
                            id: tap

                            anchors.fill: parent
                            enabled: key.shown
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                screen.forceActiveFocus()
                                if (!screen.pad)
                                    return
                                if (key.backspace)
                                    screen.pad.backspace()
                                else if (key.fingerprint)
                                    screen.biometricsAsked()
                                else
                                    screen.pad.digit(key.modelData)
                            }
                        }
                    }
                }
            }
            Item {
                width: 1
                height: 16
            }
            // The way out asks first, here on the pad: a dialog of the window would open under
            // the cover.
            KitTextButton {
                objectName: "passcodeSignOut"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !screen.create && screen.escapable && !screen.confirmingSignOut
                text: S.t("Sign out", "خروج از حساب")
                onClicked: screen.confirmingSignOut = true
            }
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width
                visible: !screen.create && screen.escapable && screen.confirmingSignOut
                spacing: 8

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: S.t("The passcode cannot be read. Sign out and turn the screen lock off?",
                              "رمز عددی خوانده نمی‌شود. از حساب خارج شوید و قفل صفحه خاموش شود؟")
                    font: Theme.ts(13)
                    color: Theme.tokens.textSecondary
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 16

                    KitTextButton {
                        objectName: "passcodeSignOutCancel"
                        text: S.t("Cancel", "انصراف")
                        onClicked: screen.confirmingSignOut = false
                    }
                    KitTextButton {
                        objectName: "passcodeSignOutConfirm"
                        text: S.t("Sign out", "خروج از حساب")
                        onClicked: {
                            screen.confirmingSignOut = false
                            screen.signOutAsked()
                        }
                    }
                }
            }
        }
    }
}
