import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Promos

// Promotion popups over the home screen: each popup at most once per run, one at a time, over
// a dark barrier. Escape always closes one; a tap on the barrier only when it is dismissible.
// Every closed popup is dismissed. Place it over the home screen (anchors.fill). The dialog
// (and the controls it needs) is made the first time a popup shows.
Item {
    id: host

    property PromosModel view: PromosModel {
        onNavigate: path => Nav.appGo(path)
        onChanged: later.restart()
    }

    function showNext() {
        if (dialog.showing || !host.visible || !host.Window.window)
            return;
        const next = view.takePopup();
        if (!next)
            return;
        dialog.active = true;
        dialog.showing = true;
        dialog.item.promo = next;
    }

    // The next popup shows after the current frame.
    Timer {
        id: later

        interval: 0
        onTriggered: host.showNext()
    }
    Loader {
        id: dialog

        // A popup is open (from its show until it is closed).
        property bool showing: false

        anchors.fill: parent
        active: false
        source: "PromoPopupDialog.qml"
        onLoaded: {
            item.view = host.view;
            item.done.connect(() => {
                dialog.showing = false;
                later.restart();
            });
        }
    }
}
