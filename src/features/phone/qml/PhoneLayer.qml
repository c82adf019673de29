pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Phone

// The desk phone over the main window: while a SIP call rings or runs, a floating card at the
// top of the window, above every page (under the screen lock and the notification banners).
// A ringing call shows who calls with Decline and Accept; a placed or answered call shows the
// party, its status line (refreshed every second), the microphone, hold, keypad and hang-up
// buttons, and the keypad of tones when opened. The other party's audio plays in the media page.
// Outside the card the layer lets every press through.
Item {
    id: layer

    readonly property alias model: vm

    objectName: "layer:PhoneLayer"
    anchors.fill: parent

    PhoneLayerModel {
        id: vm
    }

    // The card frame: a raised surface at most 420 pixels wide, 8 pixels under the top.
    component Card: Rectangle {
        default property alias content: holder.data

        x: (parent.width - width) / 2
        y: 8
        width: Math.min(parent.width, 420)
        height: holder.childrenRect.height + 24
        radius: 14
        color: Theme.tokens.card
        border.color: Theme.tokens.border
        border.width: Theme.tokens.dark ? 1 : 0

        BoxShadow {
            anchors.fill: parent
            z: -1
            radius: 14
            color: "#40000000"
            offsetY: 6
            blurRadius: 14
        }
        // Presses on the card stay on the card.
        MouseArea {
            anchors.fill: parent
        }
        Item {
            id: holder

            x: 12
            y: 12
            width: parent.width - 24
        }
    }

    // A filled round button with its icon and tooltip.
    component RoundButton: Rectangle {
        id: button

        property string icon
        property string tooltip
        property color fill: Theme.tokens.fill
        property color iconColor: "white"
        property real diameter: 40
        signal tapped

        width: diameter
        height: diameter
        radius: diameter / 2
        color: fill
        Accessible.role: Accessible.Button
        Accessible.name: tooltip
        Accessible.onPressAction: button.tapped()

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "black"
            opacity: area.pressed ? 0.18 : (area.containsMouse ? 0.08 : 0)
        }
        Icon {
            anchors.centerIn: parent
            name: button.icon
            variant: "round"
            size: 20
            color: button.iconColor
        }
        MouseArea {
            id: area

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.tapped()
        }
        KitToolTip {
            shown: area.containsMouse
            text: button.tooltip
        }
    }

    // A button of the in-call row: accent while its flag is on, else the neutral fill.
    component CallToggle: RoundButton {
        property bool highlighted: false

        fill: highlighted ? Theme.tokens.accent : Theme.tokens.fill
        iconColor: highlighted ? "white" : Theme.tokens.text
    }

    Card {
        id: incoming

        objectName: "phone-incoming"
        visible: vm.card === "incoming"

        Row {
            width: parent.width
            spacing: 12

            Avatar {
                anchors.verticalCenter: parent.verticalCenter
                size: 44
                name: vm.who
            }
            Column {
                width: parent.width - 44 - 12 - 12 - 44 - 8 - 44 - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    width: parent.width
                    text: S.t("Incoming phone call", "تماس تلفنی ورودی")
                    font: Theme.ts(12.5)
                    color: Theme.tokens.textSecondary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    objectName: "phone-who"
                    width: parent.width
                    text: vm.who
                    textFormat: Text.PlainText
                    font: Theme.ts(16, 600)
                    color: Theme.tokens.textHeading
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                }
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                RoundButton {
                    objectName: "phone-decline"
                    diameter: 44
                    icon: "call_end"
                    tooltip: S.t("Decline", "رد")
                    fill: Theme.tokens.danger
                    onTapped: vm.hangUp()
                }
                RoundButton {
                    objectName: "phone-accept"
                    diameter: 44
                    icon: "call"
                    tooltip: S.t("Accept", "پاسخ")
                    fill: Theme.tokens.success
                    onTapped: vm.answer()
                }
            }
        }
    }

    Card {
        id: inCall

        objectName: "phone-in-call"
        visible: vm.card === "inCall"

        Column {
            width: parent.width
            spacing: 8

            Row {
                width: parent.width
                spacing: 10

                Avatar {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 40
                    name: vm.who
                }
                Column {
                    width: parent.width - 40 - 10 - 10 - buttons.width
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        objectName: "phone-who"
                        width: parent.width
                        text: vm.who
                        textFormat: Text.PlainText
                        font: Theme.ts(15.5, 600)
                        color: Theme.tokens.textHeading
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        objectName: "phone-status"
                        width: parent.width
                        text: vm.status
                        font: Theme.ts(13)
                        color: Theme.tokens.textSecondary
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                Row {
                    id: buttons

                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6

                    CallToggle {
                        objectName: "phone-mute"
                        icon: vm.muted ? "mic_off" : "mic"
                        tooltip: S.t("Microphone", "میکروفون")
                        highlighted: vm.muted
                        onTapped: vm.toggleMute()
                    }
                    CallToggle {
                        objectName: "phone-hold"
                        icon: "pause"
                        tooltip: S.t("Hold", "انتظار")
                        highlighted: vm.held
                        onTapped: vm.toggleHold()
                    }
                    CallToggle {
                        objectName: "phone-keypad"
                        icon: "dialpad"
                        tooltip: S.t("Dialpad", "شماره‌گیر")
                        highlighted: vm.keypadOpen
                        onTapped: vm.toggleKeypad()
                    }
                    RoundButton {
                        objectName: "phone-hang-up"
                        icon: "call_end"
                        tooltip: S.t("Hang up", "قطع")
                        fill: Theme.tokens.danger
                        onTapped: vm.hangUp()
                    }
                }
            }
            // The keys of tones keep their order left to right in either language.
            Flow {
                objectName: "phone-tones"
                visible: vm.keypadOpen
                width: parent.width
                spacing: 6
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true

                Repeater {
                    model: vm.toneKeys

                    Rectangle {
                        id: key

                        required property string modelData

                        objectName: "phone-tone-" + modelData
                        width: 44
                        height: 40
                        radius: 8
                        color: area.pressed ? Theme.tokens.fill : "transparent"
                        border.color: Theme.tokens.borderStrong
                        border.width: 1
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData
                        Accessible.onPressAction: vm.tone(key.modelData)

                        Text {
                            anchors.centerIn: parent
                            text: key.modelData
                            font: Theme.ts(17, 500)
                            color: Theme.tokens.text
                        }
                        MouseArea {
                            id: area

                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: vm.tone(key.modelData)
                        }
                    }
                }
            }
        }
    }
}
