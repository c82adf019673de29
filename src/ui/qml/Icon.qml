import QtQuick
import Quorel.Ui

// An icon of the Material set, drawn from the icon font by its name:
//
//   Icon { name: "verified"; size: 16; color: "#2F8CFF" }
//   Icon { name: "smart_toy"; variant: "outlined"; size: 15; color: Theme.tokens.textSecondary }
//
// variant: "filled" (the default), "outlined" or "round".
Text {
    id: icon

    property string name
    property real size: 24
    property string variant: "filled"

    width: size
    height: size
    text: name
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    font.family: Theme.iconFamily(variant)
    font.pixelSize: Math.max(1, Math.round(size))
    color: Theme.tokens.text
    Accessible.ignored: true
}
