import QtQuick
import QtQuick.Controls
import Quorel.Ui

// The update screens' dialog frame: a card at most 420 wide and 72% of the window high over
// the modal barrier; a tap on the barrier or Escape closes it.
Popup {
    id: dialog

    default property alias content: column.data

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: parent
    width: Math.min(420 + 40, (parent ? parent.width : 460) - 40)
    height: Math.min(column.implicitHeight + 40, (parent ? parent.height : 600) * 0.72)
    padding: 20

    Overlay.modal: Rectangle {
        color: Theme.tokens.modalBarrier(Qt.rgba(0, 0, 0, 0.45))
    }

    background: Rectangle {
        radius: 24
        color: Theme.tokens.popup(Theme.tokens.background)
        border.width: Theme.tokens.popupSide().width
        border.color: Theme.tokens.popupSide().color
    }

    Column {
        id: column

        width: dialog.availableWidth
        // The overlay lies outside the page: the dialog follows the language itself.
        LayoutMirroring.enabled: S.rtl
        LayoutMirroring.childrenInherit: true
        spacing: 14
    }
}
