pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Feed

// For you and Following: the post list under a frosted bar of the explore header (narrow
// only), the tabs and, on For you, the topic chips. For you pages by exclusion in its topic,
// heads the list with the interests card when no topic is chosen and puts the groups card
// after the eighth post; Following pages by cursor, reloads when the feeds change and takes
// new posts behind the pill. The list is made anew for each section and topic.
//
//   Timeline { section: vm }         // an ExploreSectionModel
Item {
    id: timeline

    property ExploreSectionModel section: null
    readonly property bool following: section !== null && section.following

    /// A header button of the narrow layout ("menu-reels", ...).
    signal headerSection(string key)

    ListRefresh {
        id: pageRefresh
    }
    Repeater {
        model: timeline.section ? [timeline.section.listKey] : []

        PostList {
            id: list

            required property string modelData

            objectName: modelData
            width: timeline.width
            height: timeline.height
            feed: timeline.following ? "following" : "forYou"
            topic: timeline.section.topic
            acceptsNew: timeline.following
            reloadOnChanges: timeline.following
            refresh: pageRefresh
            topInset: timeline.section.topPadding
            bottomInset: timeline.section.bottomPadding
            header: timeline.section.interestsCard ? interestsHeader : null
            insertsAfter: timeline.following ? ({}) : ({[timeline.section.groupsCardAfter]: groupsCard})
            empty: emptyView
        }
    }
    Component {
        id: interestsHeader

        InterestsCard {
            width: timeline.width
        }
    }
    Component {
        id: groupsCard

        GroupsCard {
            width: timeline.width
            line: timeline.section ? timeline.section.groupsLine : ""
            onTapped: timeline.section.findCommunities()
        }
    }
    Component {
        id: emptyView

        ExploreEmpty {
            width: timeline.width
            following: timeline.following
            text: timeline.section ? timeline.section.emptyText : ""
            onFind: timeline.section.findCommunities()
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
                active: timeline.section !== null && timeline.section.phone
                visible: active
                sourceComponent: ExploreHeader {
                    sections: true
                    onSection: key => timeline.headerSection(key)
                }
            }
            ExploreTabs {
                width: parent.width
                following: timeline.following
                refresh: pageRefresh
                onChosen: following => timeline.section.showFollowing(following)
            }
            Loader {
                width: parent.width
                active: !timeline.following
                visible: active
                sourceComponent: TopicBar {
                    selected: timeline.section ? timeline.section.topic : ""
                    onPicked: key => timeline.section.pickTopic(key)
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
