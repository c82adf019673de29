import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Rooms

Rectangle {
    width: 400
    height: 760
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    property alias list: list

    // The window's width decides between the narrow and the wide rows.
    Binding {
        target: Nav
        property: "windowWidth"
        value: width
    }

    RoomsList {
        id: list

        objectName: "roomsList"
        anchors.fill: parent
        profileName: "Mina Rad"
    }
}
