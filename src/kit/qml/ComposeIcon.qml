import QtQuick
import Quorel.Ui

// The "new room" pictogram: a page outline open at its top-right corner and a pencil over it.
Canvas {
    id: icon

    property color color: Theme.tokens.text

    implicitWidth: 24
    implicitHeight: 24
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d");
        const s = width / 24;
        ctx.reset();
        ctx.scale(s, s);
        ctx.lineWidth = 1.8;
        ctx.lineCap = "round";
        ctx.lineJoin = "round";
        ctx.strokeStyle = icon.color;
        ctx.beginPath();
        ctx.moveTo(11, 4);
        ctx.lineTo(7, 4);
        ctx.arcTo(4, 4, 4, 7, 3);
        ctx.lineTo(4, 17);
        ctx.arcTo(4, 20, 7, 20, 3);
        ctx.lineTo(17, 20);
        ctx.arcTo(20, 20, 20, 17, 3);
        ctx.lineTo(20, 13);
        ctx.stroke();
        ctx.beginPath();
        ctx.moveTo(18.2, 3.4);
        ctx.lineTo(20.6, 5.8);
        ctx.lineTo(12, 14.4);
        ctx.lineTo(9, 15);
        ctx.lineTo(9.6, 12);
        ctx.closePath();
        ctx.stroke();
    }
}
