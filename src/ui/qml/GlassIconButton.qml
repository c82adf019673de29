import QtQuick
import Quorel.Ui

// A round glass button of 40 pixels around an icon of 20.8; the tooltip is also its
// accessible name. Disabled (enabled: false) when it has no action.
//
//   GlassIconButton { icon: "arrow_back"; tooltip: S.t("Back", "بازگشت"); onClicked: appBack() }
Glass {
    id: button

    property string icon
    property string iconVariant: "filled"
    property color iconColor: Theme.tokens.text
    property string tooltip
    readonly property bool hovered: area.containsMouse

    signal clicked

    width: 40
    height: 40
    radius: 20
    frostSize: 18
    shadow: false
    settings: Surfaces.iconButton(Theme.tokens)
    opacity: enabled ? 1 : 0.5

    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.08)
        opacity: area.pressed ? 1 : area.containsMouse ? 0.5 : 0
    }

    Icon {
        anchors.centerIn: parent
        name: button.icon
        variant: button.iconVariant
        size: 20.8
        color: button.iconColor
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        enabled: button.enabled
        onClicked: button.clicked()
    }

    KitToolTip {
        shown: button.tooltip.length > 0 && area.containsMouse
        delay: 600
        text: button.tooltip
    }
}
