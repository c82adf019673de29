import QtQuick
import Quorel.Ui
import Quorel.Kit

// The incoming-call card, an overlay of the root navigator (IncomingCallListener pushes it):
// the caller's picture behind two pulsing green rings, the name, the kind of call, and Decline
// and Accept. Accept closes it with true, Decline with false; a tap beside it does nothing.
Item {
    id: card

    /// The caller's name as the call's frame gave it ("" when it had none).
    property string name
    property int userId: 0
    property bool video: false
    /// The caller's picture, absolute; "" shows the name's initials.
    property string avatarUrl

    objectName: "incomingCallCard"

    function answer(accepted) {
        Nav.close(card, accepted);
    }

    // One button: a 64-px circle raised by a shadow of its colour, its label under it; one
    // button for accessibility, named by its label.
    component Answer: Item {
        id: answerButton

        property string icon
        property color fill
        property string label
        signal tapped

        width: 96
        height: 64 + 8 + caption.implicitHeight
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: tapped()

        BoxShadow {
            x: disc.x
            y: disc.y
            width: 64
            height: 64
            radius: 32
            color: Qt.rgba(answerButton.fill.r, answerButton.fill.g, answerButton.fill.b, 0.5)
            offsetY: 6
            blurRadius: 14
        }
        Rectangle {
            id: disc

            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: answerButton.fill

            Icon {
                anchors.centerIn: parent
                name: answerButton.icon
                size: 28
                color: "white"
            }
        }
        Text {
            id: caption

            anchors.horizontalCenter: parent.horizontalCenter
            y: 72
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            elide: Text.ElideRight
            text: answerButton.label
            font: Theme.ts(13)
            color: Theme.tokens.textSecondary
        }
        // The circle and its label answer alike.
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: answerButton.tapped()
        }
    }

    // One ring of the pulse: t = (the cycle's position + its phase) modulo 1.
    component PulseRing: Rectangle {
        property real position
        property real phase
        readonly property real t: (position + phase) % 1

        anchors.centerIn: parent
        width: 96 * (1 + 0.9 * t)
        height: width
        radius: width / 2
        color: "#34C759"
        opacity: 0.28 * (1 - t)
    }

    BoxShadow {
        anchors.fill: box
        radius: 24
        color: Qt.rgba(0, 0, 0, 0.35)
        offsetY: 16
        blurRadius: 40
    }
    Rectangle {
        id: box

        objectName: "incomingCallBox"
        anchors.centerIn: parent
        width: 320
        height: content.implicitHeight + 32 + 24
        radius: 24
        color: Theme.dark ? Qt.tint(Theme.tokens.background, Qt.rgba(1, 1, 1, 0.06)) : Theme.tokens.background
        // Presses on the card stay on it.
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: content

            x: 24
            y: 32
            width: box.width - 48

            Item {
                id: pulse

                // The rings' cycle, 0..1 over 1600 ms, while the card lives.
                property real position: 0

                anchors.horizontalCenter: parent.horizontalCenter
                width: 182.4
                height: 182.4

                NumberAnimation {
                    target: pulse
                    property: "position"
                    from: 0
                    to: 1
                    duration: 1600
                    loops: Animation.Infinite
                    running: card.visible
                }
                PulseRing {
                    position: pulse.position
                    phase: 0
                }
                PulseRing {
                    position: pulse.position
                    phase: 0.5
                }
                Avatar {
                    anchors.centerIn: parent
                    size: 96
                    name: card.name
                    imageUrl: card.avatarUrl
                    seed: card.userId > 0 ? card.userId : undefined
                }
            }
            Text {
                objectName: "incomingCallName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                text: card.name
                font: Theme.ts(20, Font.Bold)
                color: Theme.tokens.textHeading
            }
            Item {
                width: 1
                height: 6
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: card.video ? "videocam" : "call"
                    size: 16
                    color: Theme.tokens.textSecondary
                }
                Text {
                    objectName: "incomingCallKind"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: card.video ? S.t("Incoming video call", "تماس تصویری ورودی") : S.t("Incoming call", "تماس ورودی")
                    font: Theme.ts(14)
                    color: Theme.tokens.textSecondary
                }
            }
            Item {
                width: 1
                height: 32
            }
            Row {
                width: parent.width

                Item {
                    width: (parent.width - 2 * 96) / 4
                    height: 1
                }
                Answer {
                    objectName: "incomingCallDecline"
                    icon: "call_end"
                    fill: "#FF3B30"
                    label: S.t("Decline", "رد")
                    onTapped: card.answer(false)
                }
                Item {
                    width: (parent.width - 2 * 96) / 2
                    height: 1
                }
                Answer {
                    objectName: "incomingCallAccept"
                    icon: card.video ? "videocam" : "call"
                    fill: "#34C759"
                    label: S.t("Accept", "پاسخ")
                    onTapped: card.answer(true)
                }
            }
        }
    }
}
