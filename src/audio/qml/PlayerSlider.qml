import QtQuick
import QtQuick.Controls
import Quorel.Ui

// The player's slider: a 3 px track, a 6 px thumb and a 14 px touch halo, left to right.
Slider {
    id: slider

    implicitHeight: 28
    from: 0
    to: 1
    LayoutMirroring.enabled: false

    background: Item {
        x: slider.leftPadding
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.availableWidth
        height: 3

        Rectangle {
            anchors.fill: parent
            radius: 1.5
            color: Qt.rgba(Theme.tokens.text.r, Theme.tokens.text.g, Theme.tokens.text.b, 0.12)
        }
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 1.5
            color: slider.enabled ? Theme.tokens.accent : Theme.tokens.textHint
        }
    }

    handle: Item {
        x: slider.leftPadding + slider.visualPosition * slider.availableWidth - width / 2
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: 28
        height: 28

        Rectangle {
            anchors.centerIn: parent
            width: 28
            height: 28
            radius: 14
            color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.16)
            visible: slider.pressed
        }
        Rectangle {
            anchors.centerIn: parent
            width: 12
            height: 12
            radius: 6
            color: slider.enabled ? Theme.tokens.accent : Theme.tokens.textHint
        }
    }
}
