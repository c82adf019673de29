import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Composer

// The dialog while videos and photos are compressed: a 74-pixel ring (spinning while the
// item has no progress yet, else showing it) with the percentage in its centre, "Preparing
// i of n…" under it, and Cancel. A tap outside does not close it.
Rectangle {
    id: dialog

    property CompressionProgress progress
    readonly property real fraction: progress ? progress.fraction : 0

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 48
    color: Theme.theme.dialogBackground
    radius: Theme.theme.dialogRadius
    Accessible.role: Accessible.Dialog
    Accessible.name: label.text

    onFractionChanged: ring.requestPaint()

    Column {
        id: column

        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        width: parent.width - 48
        spacing: 14

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 74
            height: 74

            Canvas {
                id: ring

                anchors.fill: parent
                onPaint: {
                    const ctx = getContext("2d");
                    ctx.reset();
                    const r = width / 2 - 3;
                    ctx.lineWidth = 5;
                    ctx.lineCap = "round";
                    ctx.strokeStyle = Theme.tokens.divider;
                    ctx.beginPath();
                    ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI);
                    ctx.stroke();
                    ctx.strokeStyle = Theme.tokens.accent;
                    ctx.beginPath();
                    const part = dialog.fraction > 0 ? dialog.fraction : 0.25;
                    ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * part);
                    ctx.stroke();
                }

                RotationAnimator on rotation {
                    running: dialog.fraction === 0
                    from: 0
                    to: 360
                    duration: 1000
                    loops: Animation.Infinite
                }
                onRotationChanged: if (dialog.fraction > 0 && rotation !== 0) rotation = 0
            }
            Text {
                anchors.centerIn: parent
                text: S.digits(Math.round(dialog.fraction * 100)) + "٪"
                textFormat: Text.PlainText
                font: Theme.ts(16, 700)
                color: Theme.tokens.text
            }
        }
        Text {
            id: label

            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: dialog.progress
                  ? S.t("Preparing ", "آماده‌سازی ") + S.digits(dialog.progress.index + 1)
                    + S.t(" of ", " از ") + S.digits(dialog.progress.count) + "…"
                  : ""
            textFormat: Text.PlainText
            font: Theme.ts(15)
            color: Theme.tokens.text
            wrapMode: Text.Wrap
        }
        DialogButton {
            objectName: "compression-cancel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.t("Cancel", "انصراف")
            onClicked: if (dialog.progress) dialog.progress.cancel()
        }
    }
}
