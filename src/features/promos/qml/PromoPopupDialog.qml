import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Features.Promos

// One promotion popup over a dark barrier (see PromoPopups, which makes it the first time a
// popup shows). Escape always closes it; a tap on the barrier only when it is dismissible.
Item {
    id: root

    property PromosModel view: null
    /// The dialog is open.
    readonly property bool showing: dialog.opened
    /// The popup to show: setting one opens the dialog.
    property var promo: null

    /// The popup was closed (and dismissed): the next may show.
    signal done

    objectName: "promoDialog"

    onPromoChanged: {
        if (root.promo)
            dialog.open();
    }

    Popup {
        id: dialog

        readonly property var promo: root.promo ?? ({})

        objectName: "promoPopup"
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
                root.view.openLink(dialog.promo.id);
                dialog.close();
            }
        }
        onClosed: {
            root.view.popupClosed(promo.id);
            root.done();
        }
    }
}
