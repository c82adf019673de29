import QtQuick

// A blurred copy of another item (or of a region of it), filling this item: a Gaussian blur
// of `sigma` logical pixels, worked at 1 / downscale of the resolution. Without shaders
// (Qt Quick's software renderer) it shows nothing.
//
//   Blur { anchors.fill: parent; source: picture; sigma: 12 }
Item {
    id: blur

    property Item source: null
    // The region of `source` to blur, in its coordinates; empty: all of it.
    property rect region: Qt.rect(0, 0, 0, 0)
    property real sigma: 12
    property real downscale: 3
    property bool hideSource: false

    function reducedSize(w, h) {
        return Qt.size(Math.max(1, Math.ceil(w / blur.downscale)), Math.max(1, Math.ceil(h / blur.downscale)));
    }

    ShaderEffectSource {
        id: captured

        visible: false
        sourceItem: blur.source
        live: true
        hideSource: blur.hideSource
        smooth: true
        textureSize: blur.reducedSize(blur.width, blur.height)
    }

    Binding {
        target: captured
        property: "sourceRect"
        value: blur.region
        when: blur.region.width > 0 && blur.region.height > 0
    }

    ShaderEffect {
        id: across

        readonly property var source: captured
        readonly property vector2d direction: Qt.vector2d(1 / Math.max(1, captured.textureSize.width), 0)
        readonly property real sigma: blur.sigma / blur.downscale

        width: blur.width
        height: blur.height
        visible: blur.source !== null
        fragmentShader: "qrc:/quorel/shaders/blur.frag.qsb"
    }

    ShaderEffectSource {
        id: acrossTexture

        visible: false
        sourceItem: blur.source ? across : null
        hideSource: true
        smooth: true
        textureSize: captured.textureSize
    }

    ShaderEffect {
        readonly property var source: acrossTexture
        readonly property vector2d direction: Qt.vector2d(0, 1 / Math.max(1, captured.textureSize.height))
        readonly property real sigma: blur.sigma / blur.downscale

        anchors.fill: parent
        visible: blur.source !== null
        fragmentShader: "qrc:/quorel/shaders/blur.frag.qsb"
    }
}
