import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Feed
import Quorel.Features.Explore

// Its delegates and components read the page by id (they are made in this file's context).
// qmllint disable unqualified

// The Communities section: the page bar (all communities, a new community, refresh), the
// topic chips, and the posts of communities of the topic headed by the topic's strip. The
// list and its strip are made anew for each topic.
//
//   Communities { section: vm }
Rectangle {
    id: page

    property ExploreSectionModel section: null

    objectName: "communities"
    color: Theme.tokens.background

    ListRefresh {
        id: pageRefresh
    }
    PageBar {
        id: bar

        width: parent.width
        title: S.t("Communities", "انجمن‌ها")
        actions: [
            HeaderIcon {
                objectName: "communities-browse"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                icon: "travel_explore"
                tooltip: S.t("All communities", "همه‌ی انجمن‌ها")
                onPressed: page.section.browse()
            },
            HeaderIcon {
                objectName: "communities-new"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                icon: "add_circle_outline"
                tooltip: S.t("New community", "انجمن جدید")
                onPressed: TopicFlows.newCommunity(page)
            },
            RefreshButton {
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                refresh: pageRefresh
            }
        ]
        onBack: page.section.phone ? page.section.close() : Nav.appBack()
    }
    TopicBar {
        id: chips

        anchors.top: bar.bottom
        width: parent.width
        selected: page.section ? page.section.topic : ""
        onPicked: key => page.section.pickCommunityTopic(key)
    }
    Rectangle {
        id: divider

        anchors.top: chips.bottom
        width: parent.width
        height: 1
        color: Theme.tokens.separator
    }
    Repeater {
        model: page.section ? [page.section.listKey] : []

        PostList {
            required property string modelData

            objectName: modelData
            y: divider.y + 1
            width: page.width
            height: page.height - y
            feed: "forYou"
            communities: true
            topic: page.section.topic
            refresh: pageRefresh
            bottomInset: page.section.bottomInset + 24
            header: stripHeader
            empty: nothingYet
        }
    }
    Component {
        id: stripHeader

        CommunityStrip {
            width: page.width
            topic: page.section ? page.section.topic : ""
        }
    }
    Component {
        id: nothingYet

        Text {
            width: page.width
            topPadding: 48
            leftPadding: 24
            rightPadding: 24
            text: S.t("No posts in communities yet. Find a community, or make one.",
                      "هنوز پستی در انجمن‌ها نیست. یک انجمن پیدا کنید یا بسازید.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.6
            font: Theme.ts(14.5)
            color: Theme.tokens.textSecondary
        }
    }
}
