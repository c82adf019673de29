import QtQuick

// Rounded corners for an item drawn as a layer: the layer's picture clipped to a rounded
// rectangle of `radius`. Without shaders (Qt Quick's software renderer) leave the layer off.
//
//   Item { layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
//          layer.effect: RoundMask { radius: 8 } }
ShaderEffect {
    property real radius: 0
    readonly property vector2d boxSize: Qt.vector2d(width, height)
    // The whole layer is shown.
    readonly property vector4d crop: Qt.vector4d(0, 0, 1, 1)

    fragmentShader: "qrc:/quorel/shaders/round_image.frag.qsb"
}
