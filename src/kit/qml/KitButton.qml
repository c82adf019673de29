import QtQuick
import QtQuick.Controls
import Quorel.Ui

// The kit's filled button, drawn from the theme's button style.
//
//   KitButton { text: S.t("Start", "شروع"); onClicked: ... }
Button {
    id: button

    implicitHeight: Theme.theme.buttonHeight
    leftPadding: 24
    rightPadding: 24
    font: Theme.theme.buttonFont

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font: button.font
        // Disabled, the label fades to the theme's disabled colour: on the soft fill a white
        // label would read as a button to press.
        color: button.enabled ? Theme.theme.buttonForeground : Theme.tokens.disabled
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: Theme.theme.buttonRadius
        color: button.enabled ? Theme.theme.buttonBackground : Theme.theme.buttonDisabledBackground

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "black"
            opacity: !button.enabled ? 0 : button.down ? 0.12 : (button.hovered ? 0.05 : 0)
        }
    }
}
