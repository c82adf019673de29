import QtQuick
import Quorel.Features.Contacts

// The main window's layer that uploads the address book after a sign-in (ContactsSync). It
// draws nothing and takes no input.
Item {
    objectName: "layer:ContactsAutoSync"
    anchors.fill: parent
    enabled: false

    ContactsSyncLayer {}
}
