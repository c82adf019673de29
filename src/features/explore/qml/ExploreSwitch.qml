import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// Its delegates and components read the page by id (they are made in this file's context).
// qmllint disable unqualified

// The Explore tab's content: the wide menu, or the narrow layout of the section. (The classic
// grid, while the server asks for it, is the home screen's ExploreClassicSlot.)
//
//   ExploreSwitch { address: "/explore"; wide: true }
Item {
    id: tab

    property string address
    property bool wide: false
    property real bottomInset: 0

    objectName: "exploreSwitch"
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Loader {
        anchors.fill: parent
        sourceComponent: tab.wide ? menu : phone
    }
    Component {
        id: menu

        ExploreMenu {
            address: tab.address
            bottomInset: tab.bottomInset
        }
    }
    Component {
        id: phone

        ExplorePhone {
            address: tab.address
            bottomInset: tab.bottomInset
        }
    }
}
