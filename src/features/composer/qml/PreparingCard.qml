import QtQuick
import Quorel.Ui

// The modal "Preparing…" card in the middle of the window: a small spinner and the text.
// Neither a tap outside nor Back closes it; the work that opened it does.
Item {
    id: card

    Rectangle {
        anchors.centerIn: parent
        width: row.implicitWidth + 40
        height: 64
        radius: 16
        color: Theme.theme.dialogBackground
        Accessible.role: Accessible.AlertMessage
        Accessible.name: label.text

        Row {
            id: row

            anchors.centerIn: parent
            spacing: 14

            Item {
                width: 22
                height: 22
                anchors.verticalCenter: parent.verticalCenter

                Rectangle {
                    anchors.fill: parent
                    radius: 11
                    color: "transparent"
                    border.width: 3
                    border.color: Theme.tokens.divider
                }
                Canvas {
                    id: arc

                    anchors.fill: parent
                    onPaint: {
                        const ctx = getContext("2d");
                        ctx.reset();
                        ctx.lineWidth = 3;
                        ctx.lineCap = "round";
                        ctx.strokeStyle = Theme.tokens.accent;
                        ctx.beginPath();
                        ctx.arc(width / 2, height / 2, width / 2 - 1.5, 0, Math.PI / 2);
                        ctx.stroke();
                    }

                    RotationAnimator on rotation {
                        from: 0
                        to: 360
                        duration: 900
                        loops: Animation.Infinite
                    }
                }
            }
            Text {
                id: label

                anchors.verticalCenter: parent.verticalCenter
                text: S.t("Preparing…", "در حال آماده‌سازی…")
                textFormat: Text.PlainText
                font: Theme.ts(15, 500)
                color: Theme.tokens.text
            }
        }
    }
}
