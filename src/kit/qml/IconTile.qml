import QtQuick
import Quorel.Ui
import Quorel.Kit

// A rounded coloured square holding a white icon: the icon of a settings row. Without a colour
// of its own it takes one from the palette by its icon, so an icon always has the same colour.
Item {
    id: tile

    property string icon
    property color color: "transparent"
    property real size: 30
    readonly property color fill: color.a > 0 ? color : Widgets.tileColor(icon)

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: 0.28 * tile.size
        gradient: Gradient {
            GradientStop { position: 0; color: Widgets.tileTop(tile.fill) }
            GradientStop { position: 1; color: tile.fill }
        }
    }
    Icon {
        anchors.centerIn: parent
        name: tile.icon
        variant: "round"
        size: 0.6 * tile.size
        color: "white"
    }
}
