import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Explore

// Its delegates and components read the page by id (they are made in this file's context).
// qmllint disable unqualified

// The page of an explore place that is no feed section, in a pane navigator of its own whose
// Back goes one address back, else to the last feed section. A place that differs in view,
// id, seq, tag, tab or code gets a fresh page; one that differs only in topic, review or apply
// keeps it (its properties follow).
//
//   ExplorePage { section: vm }      // an ExploreSectionModel of a place
Item {
    id: page

    property ExploreSectionModel section: null
    readonly property string place: section ? section.pagePlace : ""
    readonly property Item current: made.count > 0 ? made.itemAt(0) : null

    objectName: "explorePage"

    Repeater {
        id: made

        model: page.section && page.place !== "" ? [page.section.pageIdentity] : []

        PaneNavigator {
            required property string modelData

            objectName: "explore-page-" + page.place
            width: page.width
            height: page.height
            initialPage: page.place === "user" ? personPage
                       : page.place === "room" ? roomPage
                       : page.place === "post" ? postPage
                       : page.place === "browse" ? browsePage
                       : page.place === "tag" ? tagPage
                       : page.place === "reels" ? reelsPage
                       : placeholderPage
            onClosed: page.section.pageBack()
        }
    }
    Component {
        id: personPage

        PersonProfilePage {
            userId: page.section ? page.section.placeId : 0
            tab: page.section ? page.section.placeTab : ""
            review: page.section !== null && page.section.placeReview
            apply: page.section !== null && page.section.placeApply
        }
    }
    // The page of a channel or community.
    Component {
        id: roomPage

        RoomProfilePage {
            roomId: page.section ? page.section.placeId : 0
        }
    }
    Component {
        id: postPage

        Loader {
            id: postLoader

            source: "qrc:/Quorel/Features/Feed/PostRoute.qml"
            onLoaded: {
                item.roomId = page.section.placeId
                item.seq = page.section.placeSeq
            }
            Connections {
                target: postLoader.item
                ignoreUnknownSignals: true

                function onBack() {
                    page.section.pageBack()
                }
            }
        }
    }
    Component {
        id: browsePage

        BrowseCommunities {
            section: page.section
        }
    }
    Component {
        id: tagPage

        Loader {
            id: tagLoader

            source: "qrc:/Quorel/Features/Feed/HashtagPage.qml"
            onLoaded: item.tag = page.section.placeTag
            Connections {
                target: tagLoader.item
                ignoreUnknownSignals: true

                function onBack() {
                    page.section.pageBack()
                }
            }
        }
    }
    Component {
        id: reelsPage

        ExploreTab {
            reels: true
        }
    }
    // The businesses, the ads and one ad are still to come: the home screen's marked
    // placeholder of the place, whose Back closes this page.
    Component {
        id: placeholderPage

        Loader {
            source: "qrc:/Quorel/Features/Home/Placeholder.qml"
            onLoaded: {
                item.screen = page.place
                item.back = true
                item.pushed = true
            }
        }
    }
}
