import QtQuick

// The strip at the bottom of a screen that holds a pill or a small bar: 16 pixels at the
// sides and a 54-pixel box on windows at least 720 wide, else 12 and 50; 4 above, and below
// the system's bottom inset plus 4.
//
//   BottomCapsule { width: parent.width; anchors.bottom: parent.bottom; GlassPillButton { ... } }
Item {
    id: capsule

    property real windowWidth: Window.width
    property real bottomInset: 0
    readonly property bool wide: windowWidth >= 720
    readonly property real side: wide ? 16 : 12
    readonly property real boxHeight: wide ? 54 : 50
    default property alias content: box.data

    implicitHeight: 4 + boxHeight + bottomInset + 4

    Item {
        id: box

        x: capsule.side
        y: 4
        width: capsule.width - 2 * capsule.side
        height: capsule.boxHeight
    }
}
