import QtQuick
import Quorel.Ui
import Quorel.Features.Feed
import Quorel.Features.Explore

// Its delegates and components read the page by id (they are made in this file's context).
// qmllint disable unqualified

// For you and Following: the post list under a frosted bar of the explore header (narrow
// only), the tabs and, on For you, the topic chips. For you pages by exclusion in its topic,
// heads the list with the interests card when no topic is chosen and puts the groups card
// after the eighth post; Following pages by cursor, reloads when the feeds change and takes
// new posts behind the pill. The list is made anew for each section and topic.
//
//   Timeline { section: vm }         // an ExploreSectionModel
Item {
    id: feedView

    property ExploreSectionModel section: null
    readonly property bool following: section !== null && section.following

    /// A header button of the narrow layout ("menu-reels", ...).
    signal headerSection(string key)

    ListRefresh {
        id: pageRefresh
    }
    Repeater {
        model: feedView.section ? [feedView.section.listKey] : []

        PostList {
            id: list

            required property string modelData

            objectName: modelData
            width: feedView.width
            height: feedView.height
            feed: feedView.following ? "following" : "forYou"
            topic: feedView.section.topic
            acceptsNew: feedView.following
            reloadOnChanges: feedView.following
            refresh: pageRefresh
            topInset: feedView.section.topPadding
            bottomInset: feedView.section.bottomPadding
            header: feedView.section.interestsCard ? interestsHeader : null
            insertsAfter: feedView.following ? ({}) : ({[feedView.section.groupsCardAfter]: groupsCard})
            empty: emptyView
        }
    }
    Component {
        id: interestsHeader

        InterestsCard {
            width: feedView.width
        }
    }
    Component {
        id: groupsCard

        GroupsCard {
            width: feedView.width
            line: feedView.section ? feedView.section.groupsLine : ""
            onTapped: feedView.section.findCommunities()
        }
    }
    Component {
        id: emptyView

        ExploreEmpty {
            width: feedView.width
            following: feedView.following
            text: feedView.section ? feedView.section.emptyText : ""
            onFind: feedView.section.findCommunities()
        }
    }
    GlassBar {
        objectName: "explore-top-bar"
        width: parent.width
        height: bar.height

        Column {
            id: bar

            width: parent.width

            Loader {
                width: parent.width
                active: feedView.section !== null && feedView.section.phone
                visible: active
                sourceComponent: ExploreHeader {
                    sections: true
                    onSection: key => feedView.headerSection(key)
                }
            }
            ExploreTabs {
                width: parent.width
                following: feedView.following
                refresh: pageRefresh
                onChosen: following => feedView.section.showFollowing(following)
            }
            Loader {
                width: parent.width
                active: !feedView.following
                visible: active
                sourceComponent: TopicBar {
                    selected: feedView.section ? feedView.section.topic : ""
                    onPicked: key => feedView.section.pickTopic(key)
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Theme.tokens.separator
            }
        }
    }
}
