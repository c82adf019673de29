import QtQuick

// A soft shadow under a box of `boxWidth` x `boxHeight` with corner radius `radius`, drawn
// outside the box only: moved by `offsetX`/`offsetY`, grown by `spread`, blurred by
// `blurRadius`. Place it where the box is; it reaches beyond itself as far as the blur needs.
//
//   BoxShadow { anchors.fill: card; radius: 10; color: "#0A000000"; offsetY: 7; blurRadius: 10 }
Item {
    id: shadow

    property real radius: 0
    property color color: "#33000000"
    property real offsetX: 0
    property real offsetY: 0
    property real blurRadius: 8
    property real spread: 0

    ShaderEffect {
        readonly property real margin: shadow.blurRadius * 2 + Math.max(Math.abs(shadow.offsetX), Math.abs(shadow.offsetY))
                                       + Math.max(shadow.spread, 0)
        readonly property vector2d size: Qt.vector2d(width, height)
        readonly property vector2d shapeSize: Qt.vector2d(shadow.width, shadow.height)
        readonly property real radius: shadow.radius
        readonly property vector2d offset: Qt.vector2d(shadow.offsetX, shadow.offsetY)
        readonly property real blurRadius: shadow.blurRadius
        readonly property real spread: shadow.spread
        readonly property color color: shadow.color

        visible: shadow.width > 0 && shadow.height > 0 && shadow.color.a > 0
        x: -margin
        y: -margin
        width: shadow.width + 2 * margin
        height: shadow.height + 2 * margin
        fragmentShader: "qrc:/quorel/shaders/glass_shadow.frag.qsb"
    }
}
