import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Audio

// The bar's volume control: a 220 px glass panel 6 px below the volume button, with the mute
// button and a slider. A tap outside closes it.
Popup {
    id: popup

    /// What the glass shows through.
    property Item backdrop: null

    function openBelow(button: Item) {
        const window = button.Window.window;
        const anchor = button.mapToItem(window.contentItem, button.width / 2, button.height);
        x = Math.max(8, Math.min(anchor.x - 110, window.width - 228));
        y = anchor.y + 6;
        open();
    }

    parent: Overlay.overlay
    width: 220
    height: 52
    padding: 0
    modal: false
    dim: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 120
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            from: 1
            to: 0
            duration: 120
        }
    }

    background: Item {}

    Glass {
        anchors.fill: parent
        radius: 18
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        backdrop: popup.backdrop

        PlayerButton {
            id: mute

            x: 6
            anchors.verticalCenter: parent.verticalCenter
            icon: Player.volumeOff ? "volume_off" : "volume_up"
            iconSize: 22
            tip: S.t("Mute", "بی‌صدا")
            onClicked: Player.toggleMute()
        }
        PlayerSlider {
            objectName: "player-volume-slider"
            anchors.left: mute.right
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            value: Player.sliderVolume
            onMoved: Player.setVolume(value)
        }
    }
}
