import QtQuick

// Its children clipped to rounded corners of `radius`: drawn once into a layer that the kit's
// rounded-picture shader cuts. Without shaders (Qt Quick's software renderer) the corners
// stay square.
Item {
    id: clip

    property real radius: 8
    readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software

    layer.enabled: shaders && width > 0 && height > 0
    layer.effect: ShaderEffect {
        readonly property vector2d size: Qt.vector2d(width, height)
        // The layer is exactly the box: the picture is not scaled, only its corners are cut.
        readonly property vector2d imageSize: size
        readonly property real radius: clip.radius

        fragmentShader: "qrc:/quorel/shaders/round_image.frag.qsb"
    }
}
