import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// Its delegates and components read the page by id (they are made in this file's context).
// qmllint disable unqualified

// The narrow explore layout of a feed section: Communities, or the timeline with the explore
// header and its section buttons. The section shown is remembered as the window's explore
// address.
//
//   ExplorePhone { address: "/explore/following"; bottomInset: 0 }
Rectangle {
    id: phone

    property string address
    property real bottomInset: 0
    readonly property alias section: vm

    objectName: "explorePhone"
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true
    color: Theme.tokens.background

    ExploreSectionModel {
        id: vm

        address: phone.address
        phone: true
        bottomInset: phone.bottomInset
    }
    ExploreMenuModel {
        id: menu

        address: phone.address
        onChooseTopics: TopicFlows.chooseInterests(phone)
    }
    Loader {
        anchors.fill: parent
        sourceComponent: vm.content === "communities" ? communities : timeline
    }
    Component {
        id: communities

        Communities {
            section: vm
        }
    }
    Component {
        id: timeline

        Timeline {
            section: vm
            onHeaderSection: key => menu.tap(key)
        }
    }
}
