import QtQuick
import Quorel.Ui

// A frosted glass surface around its content: the backdrop behind it blurred, bent near the
// rim and tinted, with a light rim and, in the light theme, a soft shadow.
//
//   Glass {
//       backdrop: messageList          // what the glass shows through (never its ancestor)
//       radius: 22
//       frostSize: 20
//       Row { ... }
//   }
//
// `corners` ([topLeft, topRight, bottomRight, bottomLeft]) replaces the uniform radius: a
// surface rounded at the top only keeps square bottom corners. Without a backdrop the glass
// shows its tint alone. The settings come from Surfaces.glass; bars and buttons give their own.
Item {
    id: glass

    property real radius: 0
    property list<real> corners
    property real padding: 0
    // A colour, or undefined for the set's own glass colour.
    property var tint
    // 0 to 1, or undefined.
    property var tintOpacity
    property real frostSize: 20
    property bool shadow: true
    property Item backdrop: null
    property bool clipContent: true
    property glassSettings settings: Surfaces.glass(Theme.tokens, frostSize, tint, tintOpacity,
                                                    shadow)
    default property alias content: contentBox.data

    readonly property bool clipping: clipContent && shapeRadius > 0
    readonly property real shapeRadius: corners.length === 4
                                        ? Math.max(corners[0], corners[1], corners[2], corners[3])
                                        : radius
    readonly property vector4d cornerRadii: corners.length === 4
                                            ? Qt.vector4d(corners[0], corners[1], corners[2], corners[3])
                                            : Qt.vector4d(-1, -1, -1, -1)
    // The backdrop is read at 1 / downscale of its resolution (the blur hides the rest).
    readonly property real downscale: 3

    function reducedSize(w, h) {
        return Qt.size(Math.max(1, Math.ceil(w / glass.downscale)), Math.max(1, Math.ceil(h / glass.downscale)));
    }

    // Where the glass lies on its backdrop; the arguments are what the answer depends on.
    function backdropPosition(gx, gy, w, h, bw, bh) {
        const p = glass.mapToItem(glass.backdrop, 0, 0);
        return Qt.rect(p.x, p.y, w, h);
    }

    implicitWidth: (contentBox.children.length > 0 ? contentBox.children[0].implicitWidth : 0) + 2 * padding
    implicitHeight: (contentBox.children.length > 0 ? contentBox.children[0].implicitHeight : 0) + 2 * padding

    ShaderEffect {
        id: shadowEffect

        readonly property real margin: glass.settings.shadowBlur * 2
                                       + Math.max(Math.abs(glass.settings.shadowOffsetX),
                                                  Math.abs(glass.settings.shadowOffsetY))
                                       + Math.max(glass.settings.shadowSpread, 0)
        readonly property vector2d size: Qt.vector2d(width, height)
        readonly property vector2d shapeSize: Qt.vector2d(glass.width, glass.height)
        readonly property real radius: glass.shapeRadius
        readonly property vector2d offset: Qt.vector2d(glass.settings.shadowOffsetX,
                                                       glass.settings.shadowOffsetY)
        readonly property real blurRadius: glass.settings.shadowBlur
        readonly property real spread: glass.settings.shadowSpread
        readonly property color color: glass.settings.shadowColor

        visible: glass.settings.hasShadow && glass.width > 0 && glass.height > 0
        x: -margin
        y: -margin
        width: glass.width + 2 * margin
        height: glass.height + 2 * margin
        fragmentShader: "qrc:/quorel/shaders/glass_shadow.frag.qsb"
    }

    // The backdrop under the glass at a third of its resolution, blurred across and then down.
    ShaderEffectSource {
        id: backdropSource

        visible: false
        sourceItem: glass.backdrop
        live: true
        hideSource: false
        smooth: true
        textureSize: glass.reducedSize(glass.width, glass.height)
    }

    Binding {
        target: backdropSource
        property: "sourceRect"
        value: glass.backdrop ? glass.backdropPosition(glass.x, glass.y, glass.width, glass.height,
                                                       glass.backdrop.width, glass.backdrop.height)
                              : Qt.rect(0, 0, 0, 0)
    }

    ShaderEffect {
        id: across

        readonly property var source: backdropSource
        readonly property vector2d direction: Qt.vector2d(1 / Math.max(1, backdropSource.textureSize.width), 0)
        readonly property real sigma: glass.settings.frost / glass.downscale

        visible: glass.backdrop !== null
        width: glass.width
        height: glass.height
        fragmentShader: "qrc:/quorel/shaders/blur.frag.qsb"
    }

    ShaderEffectSource {
        id: acrossTexture

        visible: false
        sourceItem: glass.backdrop ? across : null
        hideSource: true
        smooth: true
        textureSize: backdropSource.textureSize
    }

    ShaderEffect {
        id: down

        readonly property var source: acrossTexture
        readonly property vector2d direction: Qt.vector2d(0, 1 / Math.max(1, backdropSource.textureSize.height))
        readonly property real sigma: glass.settings.frost / glass.downscale

        visible: glass.backdrop !== null
        width: glass.width
        height: glass.height
        fragmentShader: "qrc:/quorel/shaders/blur.frag.qsb"
    }

    ShaderEffectSource {
        id: blurTexture

        visible: false
        sourceItem: glass.backdrop ? down : null
        hideSource: true
        smooth: true
        textureSize: backdropSource.textureSize
    }

    // Qt Quick's software renderer runs no shaders: there the glass is its tint alone.
    Rectangle {
        anchors.fill: parent
        visible: glass.GraphicsInfo.api === GraphicsInfo.Software
        radius: glass.shapeRadius
        color: glass.settings.glassColor
    }

    ShaderEffect {
        id: body

        readonly property var source: blurTexture
        readonly property vector2d size: Qt.vector2d(width, height)
        readonly property real radius: glass.shapeRadius
        readonly property vector4d corners: glass.cornerRadii
        readonly property color tint: glass.settings.glassColor
        readonly property real thickness: glass.settings.thickness
        readonly property real refractiveIndex: glass.settings.refractiveIndex
        readonly property real rimLight: glass.settings.rimLight
        readonly property real rimShade: glass.settings.rimShade
        readonly property real edgeAbsorption: glass.settings.edgeAbsorption
        readonly property real glow: glass.settings.glowIntensity
        readonly property real whiten: glass.settings.whitenStrength
        readonly property real visibility: glass.settings.visibility
        readonly property real hasSource: glass.backdrop ? 1 : 0

        anchors.fill: parent
        fragmentShader: "qrc:/quorel/shaders/glass.frag.qsb"
    }

    // The content, clipped to the glass's shape when it has rounded corners.
    Item {
        id: clipper

        anchors.fill: parent

        Item {
            id: contentBox

            anchors.fill: parent
            anchors.margins: glass.padding
        }
    }

    ShaderEffectSource {
        id: clippedContent

        visible: false
        sourceItem: glass.clipping ? clipper : null
        hideSource: glass.clipping
        live: true
    }

    ShaderEffect {
        readonly property var source: clippedContent
        readonly property vector2d size: Qt.vector2d(width, height)
        readonly property real radius: glass.shapeRadius
        readonly property vector4d corners: glass.cornerRadii

        visible: glass.clipping
        anchors.fill: parent
        fragmentShader: "qrc:/quorel/shaders/glass_mask.frag.qsb"
    }
}
