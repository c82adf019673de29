pragma Singleton

import QtQuick
import Quorel.Kit

// The contacts page from anywhere in a window, answering through `.then` when it closes:
//
//   Contacts.showContacts(button)
//
// A dialog 620 high on a wide window outside a detail pane or the home sidebar; a page of the
// caller's navigator otherwise. Its bar closes it.
QtObject {
    function showContacts(context: Item): NavReply {
        return Nav.pushPanel(context, Qt.resolvedUrl("ContactsPage.qml"), { height: 620 });
    }
}
