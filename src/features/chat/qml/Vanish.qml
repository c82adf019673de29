import QtQuick

// A list row that goes: over 280 ms it fades out and shrinks to 92 % in place over the first
// 60 % (ease-out), and from a quarter of the time on its gap closes (ease-in-out-cubic), the
// bottom clipped. It takes no input; `done` tells the list to drop it.
Item {
    id: vanish

    default property alias content: holder.data
    property real progress
    signal done

    readonly property real fade: progress >= 0.6 ? 1 : easeOut(progress / 0.6)
    readonly property real size: progress <= 0.25 ? 0 : easeInOutCubic((progress - 0.25) / 0.75)

    function easeOut(t) { return 1 - (1 - t) * (1 - t) }
    function easeInOutCubic(t) { return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2 }

    implicitHeight: holder.childrenRect.height * (1 - size)
    clip: true
    enabled: false

    Item {
        id: holder

        width: vanish.width
        height: childrenRect.height
        anchors.top: parent.top
        layer.enabled: true
        opacity: 1 - vanish.fade
        scale: 1 - 0.08 * vanish.fade
    }

    NumberAnimation on progress {
        from: 0
        to: 1
        duration: 280
        onFinished: vanish.done()
    }
}
