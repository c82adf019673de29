pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Phone

// The desk phone's tab: a header with the registration's status, a switch of three sections
// (the dial pad, the call history, the phone book that is not there yet) and the section's
// body. The dial pad and the keys never mirror; the calls themselves show in the phone card
// (PhoneLayer).
Item {
    id: tab

    readonly property alias model: vm

    objectName: "voipTab"

    VoipTabModel {
        id: vm
    }

    // A section without content yet: its icon, its title and "Coming soon".
    component Soon: Column {
        property string icon
        property string title

        anchors.centerIn: parent
        spacing: 8

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: parent.icon
            variant: "round"
            size: 48
            color: Theme.tokens.textHint
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: parent.title
            font: Theme.ts(16, 600)
            color: Theme.tokens.textHeading
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.t("Coming soon", "به‌زودی")
            font: Theme.ts(13.5)
            color: Theme.tokens.textHint
        }
    }

    // One key of the dial pad: its character over its letters.
    component Key: Rectangle {
        id: key

        property real diameter: 64
        property string character
        property string letters
        signal tapped
        signal held

        width: diameter
        height: diameter
        radius: diameter / 2
        color: Theme.tokens.fill
        Accessible.role: Accessible.Button
        Accessible.name: character
        Accessible.onPressAction: key.tapped()

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.tokens.text
            opacity: keyArea.pressed ? 0.12 : (keyArea.containsMouse ? 0.05 : 0)
        }
        Column {
            anchors.centerIn: parent

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: key.character
                font: Theme.ts(key.diameter * (key.character === "*" || key.character === "#" ? 0.42 : 0.4))
                color: Theme.tokens.text
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: key.letters !== ""
                text: key.letters
                font.family: Theme.ts(12).family
                font.pixelSize: Math.max(1, key.diameter * 0.13)
                font.weight: Font.DemiBold
                font.letterSpacing: 1.6
                color: Theme.tokens.textHint
            }
        }
        MouseArea {
            id: keyArea

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: key.tapped()
            onPressAndHold: key.held()
        }
    }

    // The header: the title, then the status dot and line at the end.
    Item {
        id: header

        width: parent.width
        height: 64

        Text {
            id: title

            anchors.left: parent.left
            anchors.leftMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: S.t("VoIP", "تلفن")
            font: Theme.ts(20, 700)
            color: Theme.tokens.textHeading
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Rectangle {
                objectName: "voip-status-dot"
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: vm.statusTone === "success" ? Theme.tokens.success
                     : vm.statusTone === "warning" ? Theme.tokens.warning
                     : vm.statusTone === "danger" ? Theme.tokens.danger : Theme.tokens.textHint
            }
            Text {
                objectName: "voip-status"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, header.width - title.width - 76))
                text: vm.statusLine
                textFormat: Text.PlainText
                font: Theme.ts(13.5)
                color: Theme.tokens.textSecondary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 0.5
            color: Theme.tokens.divider
        }
    }

    // The section switch: three equal segments on a rounded track; the chosen one is raised.
    Rectangle {
        id: track

        readonly property var sections: [
            { icon: "dialpad", label: S.t("Dialpad", "شماره‌گیر") },
            { icon: "history", label: S.t("Call history", "تاریخچه‌ی تماس") },
            { icon: "contacts", label: S.t("Phone book", "دفترچه تلفن") }
        ]
        readonly property real segment: (width - 8) / 3

        objectName: "voip-sections"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: header.bottom
        anchors.topMargin: 12
        width: Math.min(parent.width - 32, 420)
        height: 40
        radius: 12
        color: Theme.tokens.fill

        Rectangle {
            id: thumb

            y: 4
            x: 4 + track.segment * (tab.LayoutMirroring.enabled ? 2 - vm.section : vm.section)
            width: track.segment
            height: track.height - 8
            radius: 9
            color: Theme.tokens.card

            Behavior on x {
                NumberAnimation {
                    duration: 160
                    easing.type: Easing.OutCubic
                }
            }
            BoxShadow {
                anchors.fill: parent
                z: -1
                radius: 9
                color: "#22000000"
                offsetY: 1
                blurRadius: 4
            }
        }
        Row {
            x: 4
            y: 4

            Repeater {
                model: track.sections

                Item {
                    id: segment

                    required property var modelData
                    required property int index
                    readonly property bool chosen: vm.section === index
                    readonly property color tint: chosen ? Theme.tokens.textHeading : Theme.tokens.textSecondary

                    objectName: "voip-section-" + index
                    width: track.segment
                    height: track.height - 8
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData.label

                    Row {
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, segment.width - 12)
                        spacing: 6

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: segment.modelData.icon
                            variant: "round"
                            size: 18
                            color: segment.tint

                            Behavior on color {
                                ColorAnimation {
                                    duration: 160
                                }
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, segment.width - 36)
                            text: segment.modelData.label
                            font: Theme.ts(13, segment.chosen ? 600 : 400)
                            color: segment.tint
                            elide: Text.ElideRight
                            maximumLineCount: 1

                            Behavior on color {
                                ColorAnimation {
                                    duration: 160
                                }
                            }
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: vm.section = segment.index
                    }
                }
            }
        }
    }

    // The section's body.
    Item {
        id: body

        anchors.top: track.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width

        Soon {
            objectName: "voip-book"
            visible: vm.section === 2
            icon: "contacts"
            title: S.t("Phone book", "دفترچه تلفن")
        }

        Item {
            objectName: "voip-history"
            anchors.fill: parent
            visible: vm.section === 1

            Soon {
                objectName: "voip-history-empty"
                visible: vm.historyEmpty
                icon: "history"
                title: S.t("Call history", "تاریخچه‌ی تماس")
            }
            ListView {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 560)
                height: parent.height
                visible: !vm.historyEmpty
                clip: true
                model: vm.history

                delegate: Item {
                    id: row

                    required property string key
                    required property string title
                    required property string number
                    required property bool missed
                    required property bool incoming
                    required property string subtitle

                    objectName: "voip-history-row"
                    width: ListView.view.width
                    height: 60

                    Rectangle {
                        anchors.fill: parent
                        color: Theme.tokens.text
                        opacity: rowArea.pressed ? 0.08 : (rowArea.containsMouse ? 0.04 : 0)
                    }
                    MouseArea {
                        id: rowArea

                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: vm.pick(row.key)
                    }
                    Avatar {
                        id: avatar

                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        size: 36
                        name: row.title
                    }
                    Column {
                        anchors.left: avatar.right
                        anchors.leftMargin: 12
                        anchors.right: callButton.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2

                        Text {
                            objectName: "voip-history-title"
                            width: parent.width
                            text: row.title
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.ts(15, 600)
                            color: row.missed ? Theme.tokens.danger : Theme.tokens.textHeading
                        }
                        Row {
                            width: parent.width
                            spacing: 4

                            Icon {
                                id: direction

                                objectName: "voip-history-direction"
                                anchors.verticalCenter: parent.verticalCenter
                                name: row.missed ? "call_missed" : (row.incoming ? "call_received" : "call_made")
                                variant: "round"
                                size: 14
                                color: row.missed ? Theme.tokens.danger : Theme.tokens.textSecondary
                            }
                            Text {
                                objectName: "voip-history-subtitle"
                                width: parent.width - direction.width - 4
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.subtitle
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: Theme.ts(12.5)
                                color: Theme.tokens.textSecondary
                            }
                        }
                    }
                    Item {
                        id: callButton

                        objectName: "voip-history-call"
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40
                        height: 40
                        enabled: vm.canCall
                        opacity: vm.canCall ? 1 : 0.4
                        Accessible.role: Accessible.Button
                        Accessible.name: S.t("Call", "تماس")
                        Accessible.onPressAction: vm.call(row.key)

                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: Theme.tokens.text
                            opacity: callArea.pressed ? 0.12 : (callArea.containsMouse ? 0.06 : 0)
                        }
                        Icon {
                            anchors.centerIn: parent
                            name: "call"
                            variant: "round"
                            size: 22
                            color: Theme.tokens.accent
                        }
                        MouseArea {
                            id: callArea

                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: vm.call(row.key)
                        }
                        KitToolTip {
                            shown: callArea.containsMouse
                            text: S.t("Call", "تماس")
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        anchors.left: parent.left
                        anchors.leftMargin: 64
                        anchors.right: parent.right
                        height: 0.5
                        color: Theme.tokens.separator
                    }
                }
            }
        }

        // The dial pad, left to right in either language.
        Item {
            id: pad

            readonly property real d: vm.keySize(width, height)
            readonly property real g: vm.keyGap(d)

            objectName: "voip-keypad"
            anchors.fill: parent
            visible: vm.section === 0
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Column {
                anchors.horizontalCenter: parent.horizontalCenter

                // The number, with the backspace at its end while there is one.
                Item {
                    width: Math.min(pad.width, 420)
                    height: 96
                    anchors.horizontalCenter: parent.horizontalCenter

                    Text {
                        objectName: "voip-number"
                        x: 24 + 48
                        width: parent.width - 2 * (24 + 48)
                        height: parent.height
                        text: vm.number !== "" ? vm.number : S.t("Number or extension", "شماره یا داخلی")
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        maximumLineCount: 1
                        fontSizeMode: vm.number !== "" ? Text.HorizontalFit : Text.FixedSize
                        minimumPixelSize: 12
                        font.family: Theme.ts(12).family
                        font.pixelSize: vm.number !== "" ? 34 : 17
                        font.letterSpacing: vm.number !== "" ? 1.5 : 0
                        elide: vm.number !== "" ? Text.ElideNone : Text.ElideRight
                        color: vm.number !== "" ? Theme.tokens.textHeading : Theme.tokens.textHint
                    }
                    HeaderIcon {
                        objectName: "voip-backspace"
                        x: parent.width - 24 - 48 + 4
                        anchors.verticalCenter: parent.verticalCenter
                        visible: vm.number !== ""
                        icon: "backspace"
                        tooltip: S.t("Delete", "حذف")

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: vm.backspace(false)
                            onPressAndHold: vm.backspace(true)
                        }
                    }
                }
                Grid {
                    objectName: "voip-keys"
                    anchors.horizontalCenter: parent.horizontalCenter
                    columns: 3
                    columnSpacing: pad.g
                    rowSpacing: 0.7 * pad.g
                    bottomPadding: 0.7 * pad.g

                    Repeater {
                        model: vm.keys

                        Key {
                            required property var modelData

                            objectName: "voip-key-" + modelData.key
                            diameter: pad.d
                            character: modelData.key
                            letters: modelData.letters
                            onTapped: vm.press(character)
                            onHeld: vm.longPress(character)
                        }
                    }
                }
                Item {
                    width: 1
                    height: 0.4 * pad.g
                }
                Rectangle {
                    id: dialButton

                    objectName: "voip-call"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: pad.d
                    height: pad.d
                    radius: pad.d / 2
                    color: vm.canDial ? "#34C759" : Theme.tokens.fill
                    Accessible.role: Accessible.Button
                    Accessible.name: S.t("Call", "تماس")

                    Icon {
                        anchors.centerIn: parent
                        name: "call"
                        variant: "round"
                        size: pad.d * 0.42
                        color: vm.canDial ? "white" : Theme.tokens.disabled
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: vm.canDial
                        cursorShape: Qt.PointingHandCursor
                        onClicked: vm.dial()
                    }
                }
                Item {
                    width: 1
                    height: 16
                }
            }
        }
    }
}
