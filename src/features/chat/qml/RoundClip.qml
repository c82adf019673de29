import QtQuick

// Its children clipped to rounded corners of `radius`: drawn into a texture that the kit's
// rounded-picture shader cuts. Without shaders (Qt Quick's software renderer) the corners
// stay square.
//
//   RoundClip { width: 325; height: 240; radius: 8; Image { anchors.fill: parent; ... } }
Item {
    id: roundClip

    default property alias content: box.data
    property real radius: 8
    readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software

    Item {
        id: box

        anchors.fill: parent
    }
    ShaderEffectSource {
        id: texture

        width: 0
        height: 0
        sourceItem: roundClip.shaders ? box : null
        hideSource: roundClip.shaders
    }
    ShaderEffect {
        // The texture is exactly the box: nothing is scaled, only the corners are cut.
        readonly property var source: texture
        readonly property vector2d size: Qt.vector2d(width, height)
        readonly property vector2d imageSize: size
        readonly property real radius: roundClip.radius

        anchors.fill: parent
        visible: roundClip.shaders && width > 0 && height > 0
        fragmentShader: "qrc:/quorel/shaders/round_image.frag.qsb"
    }
}
