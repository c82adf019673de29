import QtQuick
import Quorel.Ui

// A glass pill, 44 pixels high, with an optional icon and a label in the accent colour; one
// button for assistive technology, named by its label. Without an action (enabled: false)
// the label and icon show at half opacity and it does not react.
//
//   GlassPillButton { label: S.t("Join", "پیوستن"); icon: "add"; onClicked: join() }
Glass {
    id: pill

    property string label
    property string icon
    property string iconVariant: "filled"
    readonly property color ink: enabled ? Theme.tokens.accent
                                         : Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g,
                                                   Theme.tokens.accent.b, Theme.tokens.accent.a * 0.5)

    signal clicked

    implicitWidth: row.implicitWidth + 44
    implicitHeight: 44
    radius: 22
    padding: 0
    frostSize: 20
    shadow: true

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (pill.enabled) pill.clicked()

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.07)
        opacity: area.pressed ? 1 : area.containsMouse ? 0.45 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 8

        Icon {
            visible: pill.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: pill.icon
            variant: pill.iconVariant
            size: 19
            color: pill.ink
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.label
            textFormat: Text.PlainText
            font: Theme.plain(15, 700)
            color: pill.ink
            Accessible.ignored: true
        }
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        enabled: pill.enabled
        onClicked: pill.clicked()
    }
}
