import QtQuick

// A turning arc in white at 70 % with a 2-px stroke: something is loading.
Item {
    id: spinner

    implicitWidth: 36
    implicitHeight: 36

    Canvas {
        id: arc

        anchors.fill: parent
        opacity: 0.7
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.lineWidth = 2;
            ctx.strokeStyle = "white";
            ctx.lineCap = "round";
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, Math.min(width, height) / 2 - 2, 0, Math.PI * 1.5);
            ctx.stroke();
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.visible
        }
    }
}
