import QtQuick
import Quorel.Ui
import Quorel.Features.Update

// The main window's update layer: starts the update checker and, 3 s after the start, shows
// "What's new" once after each version change. Place it among the main window's layers; it
// draws nothing of its own.
Item {
    id: watcher

    UpdateModel {
        id: updates

        watcher: true
        onWhatsNew: notes => {
            whatsNew.notes = notes;
            whatsNew.open();
        }
    }
    WhatsNewDialog {
        id: whatsNew

        buildVersion: updates.buildVersion
    }
}
