import QtQuick
import Quorel.Ui

// HeaderIcon's tooltip, made when the pointer first rests on the button.
Item {
    id: holder

    /// Whether the pointer rests on the button (the tooltip shows after its delay).
    property bool shown: false
    property string text

    KitToolTip {
        shown: holder.shown
        delay: 600
        text: holder.text
    }
}
