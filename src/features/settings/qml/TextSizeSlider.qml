import QtQuick
import QtQuick.Controls
import Quorel.Ui

// The text-size slider in the theme's accent: a 4-pixel track and a round thumb. It follows
// the layout's direction, so its small end is at the start side.
Slider {
    id: slider

    implicitHeight: 32
    snapMode: Slider.SnapAlways

    background: Item {
        x: slider.leftPadding
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.availableWidth
        height: 4

        Rectangle {
            anchors.fill: parent
            radius: 2
            color: Qt.rgba(Theme.tokens.text.r, Theme.tokens.text.g, Theme.tokens.text.b, 0.12)
        }
        Rectangle {
            x: slider.mirrored ? parent.width - width : 0
            width: (slider.mirrored ? 1 - slider.visualPosition : slider.visualPosition) * parent.width
            height: parent.height
            radius: 2
            color: Theme.tokens.accent
        }
    }

    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * slider.availableWidth - width / 2
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: 20
        height: 20
        radius: 10
        color: Theme.tokens.accent
        border.width: 3
        border.color: Theme.tokens.background
    }
}
