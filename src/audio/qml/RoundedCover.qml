import QtQuick
import Quorel.Ui

// A track's cover clipped to rounded corners (a circle when the radius is half the size),
// through the kit's shape mask. Qt Quick's software renderer runs no shaders: there the cover
// stays square.
Item {
    id: box

    property string cover
    property real radius: 8

    readonly property bool masked: GraphicsInfo.api !== GraphicsInfo.Software

    TrackCover {
        id: picture

        anchors.fill: parent
        cover: box.cover
    }

    ShaderEffectSource {
        id: layer

        visible: false
        sourceItem: box.masked ? picture : null
        hideSource: box.masked
        live: true
    }

    ShaderEffect {
        readonly property var source: layer
        readonly property vector2d size: Qt.vector2d(width, height)
        readonly property real radius: box.radius
        readonly property vector4d corners: Qt.vector4d(box.radius, box.radius, box.radius, box.radius)

        visible: box.masked
        anchors.fill: parent
        fragmentShader: "qrc:/quorel/shaders/glass_mask.frag.qsb"
    }
}
