import QtQuick

// A thin progress bar: `value` of its width from the reading start over a faint track; the
// track alone while the value is not known (below 0).
Rectangle {
    id: line

    /// 0..1, or below 0 while not known.
    property real value: -1
    property color colour: "white"

    implicitHeight: 3
    radius: height / 2
    color: Qt.rgba(colour.r, colour.g, colour.b, 0.25)
    Accessible.role: Accessible.ProgressBar

    Rectangle {
        x: line.LayoutMirroring.enabled ? line.width - width : 0
        width: line.width * Math.max(0, Math.min(1, line.value))
        height: parent.height
        radius: parent.radius
        visible: line.value > 0
        color: line.colour
    }
}
