import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Ui.Kit
import Quorel.Features.Promos

// Promotion popups over the home screen: each popup at most once per run, one at a time, over
// a dark barrier. Escape always closes one; a tap on the barrier only when it is dismissible.
// Every closed popup is dismissed. Place it over the home screen (anchors.fill).
Item {
    id: host

    property PromosView view: PromosView {
        onNavigate: path => Nav.appGo(path)
        onChanged: later.restart()
    }

    function showNext() {
        if (dialog.opened || dialog.visible || !host.visible || !host.Window.window)
            return;
        const next = view.takePopup();
        if (!next)
            return;
        dialog.promo = next;
        dialog.open();
    }

    // The next popup shows after the current frame.
    Timer {
        id: later

        interval: 0
        onTriggered: host.showNext()
    }
    Popup {
        id: dialog

        property var promo: ({})

        parent: Overlay.overlay
        modal: true
        focus: true
        closePolicy: promo.dismissible === false ? Popup.CloseOnEscape
                                                 : Popup.CloseOnEscape | Popup.CloseOnPressOutside
        anchors.centerIn: parent
        width: Math.min(400, (parent ? parent.width : 456) - 56)
        height: Math.min(card.implicitHeight, (parent ? parent.height : 680) - 80)
        padding: 0
        background: null

        Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.55)
        }

        PromoPopupCard {
            id: card

            width: dialog.availableWidth
            LayoutMirroring.enabled: S.rtl
            LayoutMirroring.childrenInherit: true
            promo: dialog.promo
            onCloseClicked: dialog.close()
            onLinkClicked: {
                host.view.openLink(dialog.promo.id);
                dialog.close();
            }
        }
        onClosed: {
            host.view.popupClosed(promo.id);
            later.restart();
        }
    }
}
