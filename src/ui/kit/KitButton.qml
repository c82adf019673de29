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
        color: Theme.theme.buttonForeground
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
            opacity: button.down ? 0.12 : (button.hovered ? 0.05 : 0)
        }
    }
}
