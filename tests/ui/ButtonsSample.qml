import QtQuick
import Quorel.Ui
import Quorel.Kit

// The kit's filled button, enabled and disabled, on the page background.
Rectangle {
    width: 420
    height: 160
    color: Theme.tokens.background

    Column {
        x: 20
        y: 20
        width: 380
        spacing: 16

        KitButton {
            objectName: "enabled"
            width: parent.width
            text: "Continue"
        }
        KitButton {
            objectName: "disabled"
            width: parent.width
            enabled: false
            text: "Continue"
        }
    }
}
