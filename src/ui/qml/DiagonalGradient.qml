import QtQuick

// A linear gradient from the top-left corner to the bottom-right one through up to four
// evenly spaced colours; one colour fills the box plainly.
//
//   DiagonalGradient { anchors.fill: parent; colors: Surfaces.accentGradient(Theme.tokens.accent) }
Item {
    id: box

    // A list of colours.
    property var colors: []
    property real radius: 0

    Rectangle {
        anchors.fill: parent
        radius: box.radius
        visible: box.colors.length === 1 || box.GraphicsInfo.api === GraphicsInfo.Software
        color: box.colors.length > 0 ? box.colors[0] : "transparent"
        // Without shaders (Qt Quick's software renderer) the gradient runs top to bottom.
        gradient: box.colors.length > 1 ? fallback : null

        Gradient {
            id: fallback

            GradientStop { position: 0; color: box.colors.length > 1 ? box.colors[0] : "transparent" }
            GradientStop { position: 0.5; color: box.colors.length > 2 ? box.colors[1] : box.colors.length > 1 ? Qt.tint(box.colors[0], Qt.rgba(box.colors[1].r, box.colors[1].g, box.colors[1].b, 0.5)) : "transparent" }
            GradientStop { position: 1; color: box.colors.length > 1 ? box.colors[box.colors.length - 1] : "transparent" }
        }
    }

    ShaderEffect {
        anchors.fill: parent
        visible: box.colors.length > 1 && box.GraphicsInfo.api !== GraphicsInfo.Software
        readonly property vector2d size: Qt.vector2d(width, height)
        readonly property real radius: box.radius
        readonly property real count: Math.min(box.colors.length, 4)
        readonly property color c0: box.colors.length > 0 ? box.colors[0] : "transparent"
        readonly property color c1: box.colors.length > 1 ? box.colors[1] : c0
        readonly property color c2: box.colors.length > 2 ? box.colors[2] : c1
        readonly property color c3: box.colors.length > 3 ? box.colors[3] : c2
        fragmentShader: "qrc:/quorel/shaders/diagonal_gradient.frag.qsb"
    }
}
