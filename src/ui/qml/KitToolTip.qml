import QtQuick
import QtQuick.Controls
import Quorel.Ui

// The kit's tooltip: the toast colours of the theme, the kit's font. Place one inside the
// control it explains.
//
//   KitToolTip { shown: area.containsMouse; text: S.t("Back", "بازگشت") }
ToolTip {
    id: tip

    /// Whether the pointer rests on the control (the tooltip shows after `delay`).
    property bool shown: false

    visible: shown && text !== ""
    delay: 600
    padding: 8
    leftPadding: 10
    rightPadding: 10
    font: Theme.ts(13)

    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        color: Theme.theme.toastForeground
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        color: Theme.theme.toastBackground
        radius: 6
    }
}
