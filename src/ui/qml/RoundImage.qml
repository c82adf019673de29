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
        readonly property vector2d size: Qt.vector2d(width, height)
        readonly property vector2d imageSize: picture.front
                                              ? Qt.vector2d(picture.front.implicitWidth, picture.front.implicitHeight)
                                              : Qt.vector2d(1, 1)
        readonly property real radius: round.radius

        anchors.fill: parent
        visible: round.shaders && picture.ready
        fragmentShader: "qrc:/quorel/shaders/round_image.frag.qsb"
    }
}
