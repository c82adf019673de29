import QtQuick
import Quorel.Ui
import Quorel.Audio

// The playback speed as a 40 x 26 stadium; a speed other than 1 stands out in `accent`.
Item {
    id: chip

    readonly property bool changed: Player.speed !== 1

    implicitWidth: 40
    implicitHeight: 44
    objectName: "player-speed"
    Accessible.role: Accessible.Button
    Accessible.name: S.t("Playback speed", "سرعت پخش")

    Rectangle {
        anchors.centerIn: parent
        width: 40
        height: 26
        radius: 13
        color: chip.changed ? Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.16) : Qt.rgba(Theme.tokens.text.r, Theme.tokens.text.g, Theme.tokens.text.b, 0.07)

        Text {
            anchors.centerIn: parent
            text: Player.speedText
            textFormat: Text.PlainText
            font: Theme.ts(12, 700)
            color: chip.changed ? Theme.tokens.accent : Theme.tokens.textSecondary
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: Player.cycleSpeed()
    }

    KitToolTip {
        shown: area.containsMouse
        delay: 600
        text: S.t("Playback speed", "سرعت پخش")
    }
}
