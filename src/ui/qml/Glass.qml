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
// A backdrop that does not fill itself (a list whose rows lie on the page) is frosted over
// `ground`, the colour behind it, so the rows do not show through; by default none.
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
    /// What lies behind the backdrop where it draws nothing (transparent: nothing is added).
    property color ground: "transparent"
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
    // Where the glass lies on its backdrop; the arguments are what the answer depends on.
    function backdropPosition(gx, gy, w, h, bw, bh) {
        const p = glass.mapToItem(glass.backdrop, 0, 0);
        return Qt.rect(p.x, p.y, w, h);
    }

    implicitWidth: (contentBox.children.length > 0 ? contentBox.children[0].implicitWidth : 0) + 2 * padding
    implicitHeight: (contentBox.children.length > 0 ? contentBox.children[0].implicitHeight : 0) + 2 * padding

    BoxShadow {
        anchors.fill: parent
        visible: glass.settings.hasShadow
        radius: glass.shapeRadius
        color: glass.settings.shadowColor
        offsetX: glass.settings.shadowOffsetX
        offsetY: glass.settings.shadowOffsetY
        blurRadius: glass.settings.shadowBlur
        spread: glass.settings.shadowSpread
    }

    // The backdrop under the glass, blurred by the frost.
    Blur {
        id: blurred

        width: glass.width
        height: glass.height
        source: glass.backdrop
        region: glass.backdrop ? glass.backdropPosition(glass.x, glass.y, glass.width, glass.height,
                                                        glass.backdrop.width, glass.backdrop.height)
                               : Qt.rect(0, 0, 0, 0)
        sigma: glass.settings.frost
    }

    ShaderEffectSource {
        id: blurTexture

        visible: false
        sourceItem: glass.backdrop ? blurred : null
        hideSource: true
        live: true
    }

    // Qt Quick's software renderer runs no shaders: there the glass is its tint, made opaque
    // enough that what lies under it (rows, messages) does not read through.
    Rectangle {
        anchors.fill: parent
        visible: glass.GraphicsInfo.api === GraphicsInfo.Software
        radius: glass.shapeRadius
        color: glass.settings.solidColor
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
        readonly property color ground: glass.ground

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
