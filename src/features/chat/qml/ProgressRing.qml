import QtQuick

// A progress ring: `value` of the circle drawn from the top, clockwise, over a faint track; a
// quarter of it spins while the value is not known (below 0).
//
//   ProgressRing { width: 32; height: 32; value: vm.progress; colour: "white" }
Item {
    id: ring

    /// 0..1, or below 0 while not known (the ring spins).
    property real value: -1
    property color colour: "white"
    property real thickness: 3
    readonly property bool spinning: value < 0

    implicitWidth: 32
    implicitHeight: 32
    Accessible.role: Accessible.ProgressBar

    onValueChanged: canvas.requestPaint()
    onColourChanged: canvas.requestPaint()
    onSpinningChanged: if (!spinning) canvas.rotation = 0

    Canvas {
        id: canvas

        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = (Math.min(width, height) - ring.thickness) / 2
            const c = ring.colour
            ctx.lineWidth = ring.thickness
            ctx.lineCap = "round"
            ctx.strokeStyle = Qt.rgba(c.r, c.g, c.b, 0.3)
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
            ctx.stroke()
            const sweep = ring.spinning ? 0.25 : Math.max(0, Math.min(1, ring.value))
            if (sweep <= 0)
                return
            ctx.strokeStyle = c
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + sweep * 2 * Math.PI)
            ctx.stroke()
        }

        RotationAnimation on rotation {
            running: ring.spinning && ring.visible
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
}
