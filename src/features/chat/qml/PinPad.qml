pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// The 4-digit pad of every chat-lock page: a lock, the title (and a muted subtitle), four dots,
// an error line of fixed height (so the pad does not move when an error shows), the keypad and
// whatever goes under it. The dots and the keypad are laid out left to right in both languages;
// keys show the interface's digits and type Latin ones. The whole pad scrolls in a low window.
// Its state is PinPadModel's: the fourth digit hands the code to `checker`.
//
//   PinPad { title: S.t("Enter this chat's code", "رمز این گفتگو را وارد کنید"); checker: gateModel
//            below: [ KitTextButton { text: ...; onClicked: ... } ] }
Flickable {
    id: pad

    property string title
    /// A smaller, muted line under the title; "" for none.
    property string subtitle
    /// What checks a full code: PinFlowModel or ChatLockGateModel.
    property QtObject checker: null
    /// Shown under the keypad.
    property alias below: belowSlot.data
    readonly property alias model: vm

    objectName: "pinPad"
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height
    clip: true

    /// Shown, in a window that is neither hidden nor minimised.
    readonly property bool onScreen: visible && Window.visibility !== Window.Hidden
                                     && Window.visibility !== Window.Minimized

    // Digits typed stay only while the pad is on screen.
    onOnScreenChanged: {
        if (!onScreen)
            vm.forget()
    }

    PinPadModel {
        id: vm

        title: pad.title
        checker: pad.checker
    }

    Column {
        id: column

        x: 24
        y: Math.max(24, (pad.height - implicitHeight) / 2)
        width: pad.width - 48

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "lock"
            variant: "round"
            size: 44
            // The accent's readable shade (the dark set's accent is too deep on its pages).
            color: Theme.tokens.link
        }
        Item {
            width: 1
            height: 16
        }
        Text {
            objectName: "pinTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: pad.title
            font: Theme.ts(18, 600)
            color: Theme.tokens.textHeading
        }
        Text {
            objectName: "pinSubtitle"
            visible: pad.subtitle !== ""
            width: parent.width
            topPadding: 6
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: pad.subtitle
            font: Theme.ts(13)
            color: Theme.tokens.textSecondary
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
                model: 4

                Rectangle {
                    required property int index

                    objectName: "pinDot"
                    width: 16
                    height: 16
                    radius: 8
                    color: vm.filled > index ? Theme.tokens.link : "transparent"
                    border.width: 2
                    border.color: vm.filled > index ? Theme.tokens.link : Theme.tokens.textSecondary
                }
            }
        }
        Text {
            objectName: "pinError"
            width: parent.width
            height: 30
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            text: vm.error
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
                // "" is the empty place beside 0, "<" the backspace key.
                model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", "<"]

                Item {
                    id: key

                    required property string modelData
                    readonly property bool backspace: modelData === "<"

                    objectName: modelData === "" ? "" : "pin-" + (backspace ? "" : modelData)
                    width: 68
                    height: 68
                    Accessible.role: Accessible.Button
                    Accessible.name: backspace ? S.t("Delete", "حذف") : modelData

                    Rectangle {
                        anchors.fill: parent
                        visible: key.modelData !== "" && !key.backspace
                        radius: 34
                        color: Theme.tokens.fill
                    }
                    Rectangle {
                        anchors.fill: parent
                        visible: key.modelData !== ""
                        radius: 34
                        color: Theme.tokens.accent
                        opacity: tap.pressed ? 0.16 : (tap.containsMouse ? 0.06 : 0)
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: !key.backspace
                        textFormat: Text.PlainText
                        text: S.digits(key.modelData)
                        font: Theme.ts(26, 500)
                        color: Theme.tokens.textHeading
                    }
                    Icon {
                        anchors.centerIn: parent
                        visible: key.backspace
                        name: "backspace"
                        variant: "outlined"
                        size: 26
                        color: Theme.tokens.textHeading
                    }
                    MouseArea {
                        id: tap

                        anchors.fill: parent
                        enabled: key.modelData !== ""
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            if (key.backspace)
                                vm.backspace()
                            else
                                vm.digit(key.modelData)
                        }
                    }
                }
            }
        }
        Item {
            width: 1
            height: 12
        }
        Column {
            id: belowSlot

            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
