import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// The page of an explore place by its address, on its own (the narrow layout's full-screen
// explore page).
//
//   ExplorePlace { address: "/communities/explore?topic=art" }
Rectangle {
    id: place

    property string address
    readonly property alias section: vm

    objectName: "explorePlace"
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true
    color: Theme.tokens.background

    ExploreSectionModel {
        id: vm

        address: place.address
        phone: true
    }
    ExplorePage {
        anchors.fill: parent
        section: vm
    }
}
