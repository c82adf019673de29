import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Explore

// Its delegates and components read the page by id (they are made in this file's context).
// qmllint disable unqualified

// The wide layout's main pane of explore: For you and Following under the "Explore" page bar
// (its Back goes to the chats with fewer than two addresses behind, else one back), the
// Communities section, or the page of any other place; a section in a pane navigator keyed by
// section and topic (a fresh one for each), all in the 640-pixel reading column. A section
// shown is remembered as the window's explore address.
//
//   ExploreMainPane { address: "/explore?topic=art" }
Rectangle {
    id: pane

    property string address
    readonly property alias section: vm

    objectName: "exploreMainPane"
    color: Theme.tokens.background

    ExploreSectionModel {
        id: vm

        address: pane.address
        phone: false
    }
    ReadableColumn {
        anchors.fill: parent
        initialPage: Component {
            Item {
                Repeater {
                    id: made

                    model: vm.content === "page" ? [] : [vm.paneKey]

                    PaneNavigator {
                        required property string modelData

                        objectName: modelData
                        width: parent ? parent.width : 0
                        height: parent ? parent.height : 0
                        initialPage: vm.content === "communities" ? communitiesPage : timelinePage
                        onClosed: vm.close()
                    }
                }
                ExplorePage {
                    anchors.fill: parent
                    visible: vm.content === "page"
                    section: vm.content === "page" ? vm : null
                }
            }
        }
    }
    Component {
        id: communitiesPage

        Communities {
            section: vm
        }
    }
    Component {
        id: timelinePage

        Rectangle {
            color: Theme.tokens.background

            PageBar {
                id: bar

                width: parent.width
                title: S.t("Explore", "شبکه")
                onBack: vm.back()
            }
            Timeline {
                anchors.top: bar.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                section: vm
            }
        }
    }
}
