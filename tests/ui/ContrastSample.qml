import QtQuick
import Quorel.Ui

// Texts of known contrast on white for the contrast walk's own test: three too faint, a grey
// card with a light label, a faint icon, and texts that pass (a large grey heading passes at
// 3:1; a disabled label is not measured).
Rectangle {
    width: 420
    height: 420
    color: "white"

    Column {
        x: 20
        y: 20
        spacing: 12

        Text { text: "readable"; color: "#222222"; font.pixelSize: 16 }
        Text { text: "faint"; color: "#cccccc"; font.pixelSize: 16 }
        Text { text: "half black"; color: "black"; opacity: 0.25; font.pixelSize: 16 }
        Rectangle {
            width: 200
            height: 40
            color: "#888888"

            Text { x: 10; y: 8; text: "on the card"; color: "#aaaaaa"; font.pixelSize: 16 }
        }
        Text { text: "large heading"; color: "#949494"; font.pixelSize: 30 }
        Icon { name: "search"; size: 24; color: "#dddddd" }
        Icon { name: "menu"; size: 24; color: "#767676" }
        Item {
            width: 200
            height: 24
            enabled: false

            Text { text: "disabled"; color: "#dddddd"; font.pixelSize: 16 }
        }
    }
}
