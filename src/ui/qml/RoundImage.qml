import QtQuick

// A picture that covers its box (cropping what overflows) with rounded corners, keeping the
// old picture until a new source has a frame (GaplessImage). `radius: width / 2` makes a
// circle. Without shaders (Qt Quick's software renderer) the corners stay square.
//
//   RoundImage { width: 40; height: 40; radius: 20; source: Pictures.sizedNetImage(url, 40, Screen.devicePixelRatio) }
Item {
    id: round

    property alias source: picture.source
    property real radius: 0
    readonly property alias ready: picture.ready
    readonly property alias failed: picture.failed
    readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software

    GaplessImage {
        id: picture

        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        shown: !round.shaders
    }

    ShaderEffect {
        readonly property var source: picture.front
        readonly property vector2d boxSize: Qt.vector2d(width, height)
        // The region of the picture that covers the box, centred.
        readonly property vector4d crop: {
            const w = picture.front ? Math.max(1, picture.front.implicitWidth) : 1
            const h = picture.front ? Math.max(1, picture.front.implicitHeight) : 1
            const scale = Math.max(width / w, height / h)
            const sx = width > 0 ? Math.min(1, width / (w * scale)) : 1
            const sy = height > 0 ? Math.min(1, height / (h * scale)) : 1
            return Qt.vector4d((1 - sx) / 2, (1 - sy) / 2, sx, sy)
        }
        readonly property real radius: round.radius

        anchors.fill: parent
        visible: round.shaders && picture.ready
        fragmentShader: "qrc:/quorel/shaders/round_image.frag.qsb"
    }
}
