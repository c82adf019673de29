import QtQuick
import Quorel.Ui

// The composer's round button beside the capsule: the accent gradient with a white icon that
// changes with a short scale animation. `mode` is ComposerState's sendButton ("sendVoice",
// "stop", "check", "send", "disabled", "microphone"); "disabled" shows send, dimmed, and does
// nothing. Pressing it does not take the focus from the field.
//
//   SendButton { size: 50; mode: state.sendButton; onActivated: ... }
Item {
    id: button

    property string mode: "microphone"
    property real size: 50
    readonly property string icon: mode === "stop" ? "stop"
        : mode === "check" ? "check"
        : mode === "microphone" ? "mic"
        : "send"

    signal activated

    objectName: "sendButton"
    width: size
    height: size
    opacity: mode === "disabled" ? 0.5 : 1
    Accessible.role: Accessible.Button
    Accessible.name: mode === "stop" ? S.t("Stop and preview", "توقف و پیش‌شنود")
        : mode === "microphone" ? S.t("Record", "ضبط")
        : S.t("Send", "ارسال")
    Accessible.onPressAction: if (mode !== "disabled") button.activated()

    DiagonalGradient {
        anchors.fill: parent
        radius: width / 2
        colors: Surfaces.accentGradient(Theme.tokens.accent)
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "white"
        opacity: area.pressed ? 0.18 : (area.containsMouse ? 0.08 : 0)
    }
    Icon {
        id: glyph

        objectName: "sendIcon"
        anchors.centerIn: parent
        name: button.icon
        variant: "round"
        size: 24
        color: "white"

        // A new icon grows in from small.
        Behavior on name {
            SequentialAnimation {
                NumberAnimation { target: glyph; property: "scale"; to: 0.4; duration: 80 }
                PropertyAction {}
                NumberAnimation { target: glyph; property: "scale"; to: 1; duration: 80 }
            }
        }
    }
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        enabled: button.mode !== "disabled"
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
