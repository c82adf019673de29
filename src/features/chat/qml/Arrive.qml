import QtQuick

// A list row that comes in: over 240 ms it grows from its bottom edge (ease-out-cubic), fades in
// over the first 70 % (ease-out) and rises from 35 % of its height below its place. Without
// `animate` it shows at once; the choice is made when the row is made.
Item {
    id: arrive

    property bool animate: false
    default property alias content: holder.data
    /// 0 → 1 over the run; 1 at once without `animate` (decided when the row is made).
    property real progress

    readonly property real size: easeOutCubic(progress)
    readonly property real fade: progress >= 0.7 ? 1 : easeOut(progress / 0.7)

    function easeOutCubic(t) { return 1 - Math.pow(1 - t, 3) }
    function easeOut(t) { return 1 - (1 - t) * (1 - t) }

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height * size
    clip: progress < 1

    Item {
        id: holder

        width: arrive.width
        height: childrenRect.height
        anchors.bottom: parent.bottom
        opacity: arrive.fade
        transform: Translate { y: (1 - arrive.size) * 0.35 * holder.height }
    }

    Component.onCompleted: if (!animate) progress = 1

    NumberAnimation on progress {
        running: arrive.animate
        from: 0
        to: 1
        duration: 240
    }
}
