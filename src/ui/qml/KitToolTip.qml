pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui

// The kit's tooltip: the toast colours of the theme, the kit's font. Place one inside the
// control it explains.
//
//   KitToolTip { shown: area.containsMouse; text: S.t("Back", "بازگشت") }
//
// A press on the control hides it until the pointer leaves: what the press opens (a menu, a
// sheet) is never covered by the control's tooltip.
ToolTip {
    id: tip

    /// Whether the pointer rests on the control (the tooltip shows after `delay`).
    property bool shown: false
    /// The control was pressed since the pointer came.
    property bool dismissed: false

    visible: shown && !dismissed && text !== ""
    delay: 600
    padding: 8
    leftPadding: 10
    rightPadding: 10
    font: Theme.ts(13)

    onShownChanged: if (!shown) dismissed = false

    // Made on the control: it sees every press there without taking it from the control's own
    // handlers. It is made without a parent and then given the control, which is what joins a
    // handler to an item; the control deletes it with itself.
    property PointHandler pressWatch: null
    function watchPresses() {
        if (pressWatch || !parent)
            return;
        pressWatch = pressWatchMaker.createObject(null, { parent: parent });
    }
    onParentChanged: watchPresses()
    Component.onCompleted: watchPresses()

    Component {
        id: pressWatchMaker

        PointHandler {
            acceptedButtons: Qt.AllButtons
            onActiveChanged: if (active) tip.dismissed = true
        }
    }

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
