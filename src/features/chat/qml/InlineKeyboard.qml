pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Features.Chat
import Quorel.Ui

// A bot's buttons under its message. In the bubbles style each row is one line of plates that
// share its width; in the compact style each row is a wrapping line of outlined pills as wide as
// their captions. The model reads the keyboard from the message and runs the presses; while one
// is busy no button reacts and the pressed one shows a spinner.
//
//   InlineKeyboard { width: 300; message: model; roomId: chat.roomId }
Item {
    id: keyboard

    /// The message's fields, as the message window's roles name them.
    property var message: ({})
    property double roomId
    /// The compact style: outlined pills.
    property bool compact: false
    readonly property InlineKeyboardModel model: kbd

    objectName: "inlineKeyboard"
    visible: kbd.present
    implicitHeight: !kbd.present ? 0 : keyboard.compact ? pills.implicitHeight : plates.implicitHeight
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    InlineKeyboardModel {
        id: kbd

        meta: keyboard.message.meta ?? ""
        authorId: keyboard.message.authorId ?? 0
        authorName: keyboard.message.authorName ?? ""
        compact: keyboard.compact
        roomId: keyboard.roomId
        seq: keyboard.message.seq ?? 0
    }

    // What a button shows: its caption with the apps mark and the link arrow after it, or, while
    // it is the one pressed, a spinner in its place (the caption keeps the button's size).
    component Caption: Item {
        id: caption

        required property var button
        required property bool spinning
        property real fontSize: 14
        /// The widest the caption and its marks may be.
        property real room: 1000

        implicitWidth: line.implicitWidth
        implicitHeight: line.implicitHeight

        Row {
            id: line

            opacity: caption.spinning ? 0 : 1
            spacing: 4

            Text {
                objectName: "keyboardLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, caption.room - (apps.visible ? apps.width + 4 : 0)
                                                         - (arrow.visible ? arrow.width + 4 : 0)))
                text: caption.button.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.ts(caption.fontSize, 600)
                color: Theme.tokens.peerBubbleLink
            }
            Icon {
                id: apps

                visible: caption.button.apps
                anchors.verticalCenter: parent.verticalCenter
                name: "apps"
                size: 14
                color: Theme.tokens.peerBubbleLink
            }
            Icon {
                id: arrow

                visible: caption.button.arrow
                anchors.verticalCenter: parent.verticalCenter
                name: "north_east"
                size: 13
                color: Theme.tokens.peerBubbleLink
            }
        }
        BusyIndicator {
            objectName: "keyboardSpinner"
            visible: caption.spinning
            running: visible
            anchors.centerIn: parent
            width: 14
            height: 14
            padding: 0
            palette.dark: Theme.tokens.peerBubbleLink
        }
    }

    // The bubbles style: plates in the others' bubble colour.
    Column {
        id: plates

        visible: !keyboard.compact
        width: parent.width
        spacing: 4

        Repeater {
            model: keyboard.compact ? [] : kbd.rows

            Row {
                id: plateRow

                required property var modelData
                required property int index

                width: plates.width
                spacing: 4

                Repeater {
                    model: plateRow.modelData

                    Rectangle {
                        id: plate

                        required property var modelData
                        required property int index

                        objectName: "keyboardButton"
                        width: (plateRow.width - plateRow.spacing * (plateRow.modelData.length - 1))
                               / plateRow.modelData.length
                        height: plateCaption.implicitHeight + 22
                        radius: 14
                        color: Qt.rgba(Theme.tokens.peerBubble.r, Theme.tokens.peerBubble.g,
                                       Theme.tokens.peerBubble.b, 0.92)

                        // The press ripple: a wash over the plate that fades after release.
                        Rectangle {
                            anchors.fill: parent
                            radius: 14
                            color: Theme.tokens.text
                            opacity: plateTap.pressed ? 0.1 : 0
                            Behavior on opacity {
                                NumberAnimation {
                                    duration: 180
                                }
                            }
                        }
                        Caption {
                            id: plateCaption

                            anchors.centerIn: parent
                            button: plate.modelData
                            spinning: kbd.pressing && kbd.spins(plateRow.index, plate.index)
                            room: plate.width - 20
                        }
                        MouseArea {
                            id: plateTap

                            anchors.fill: parent
                            enabled: !kbd.pressing
                            cursorShape: Qt.PointingHandCursor
                            onClicked: kbd.press(plateRow.index, plate.index)
                        }
                    }
                }
            }
        }
    }

    // The compact style: outlined pills, each row wrapping on its own.
    Column {
        id: pills

        visible: keyboard.compact
        width: parent.width
        spacing: 6

        Repeater {
            model: keyboard.compact ? kbd.rows : []

            Flow {
                id: pillRow

                required property var modelData
                required property int index

                width: pills.width
                spacing: 6

                Repeater {
                    model: pillRow.modelData

                    OutlinedPill {
                        id: pill

                        required property var modelData
                        required property int index

                        objectName: "keyboardButton"
                        tappable: !kbd.pressing
                        onTapped: kbd.press(pillRow.index, pill.index)

                        Caption {
                            button: pill.modelData
                            spinning: kbd.pressing && kbd.spins(pillRow.index, pill.index)
                            fontSize: 13.5
                            room: pills.width - 24
                        }
                    }
                }
            }
        }
    }
}
