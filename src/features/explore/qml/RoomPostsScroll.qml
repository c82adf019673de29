import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Feed
import Quorel.Features.Explore

// A room's posts in tabs (Posts, Replies when asked, Reposts unless hidden, Media) under the
// owner's header: the header and the tab bar scroll away together and the bar then stays
// pinned at the top. Each tab is its own post list (kept per room and tab, "room-<id>-<tab>"),
// made the first time it shows; only Posts takes the room's new posts live.
//
//   RoomPostsScroll { roomId: 12; showReplies: true; initialTab: "media"; header: head
//                     refresh: pageRefresh; onPull: page.reload() }
Item {
    id: scroll

    property real roomId: 0
    property bool showReplies: false
    property bool hideReposts: false
    property string initialTab
    property Component header: null
    property ListRefresh refresh: null
    property int current: tabs.initialIndex
    readonly property string currentKey: tabs.keys[current] ?? ""
    readonly property PostList currentList: lists.itemAt(current) ? (lists.itemAt(current) as Loader).item as PostList : null
    /// The in-list tab bar has scrolled past the top: the pinned copy shows.
    readonly property bool pinned: currentList !== null && currentList.view.headerItem !== null
                                   && currentList.view.contentY - currentList.view.originY
                                      > ((currentList.view.headerItem as Loader).item?.headHeight ?? 0)

    /// The user pulled a list down (besides that list's own reload).
    signal pull

    PostsTabsModel {
        id: tabs

        showReplies: scroll.showReplies
        hideReposts: scroll.hideReposts
        initialTab: scroll.initialTab
        windowWidth: Nav.windowWidth
        fa: S.isFa
    }
    Component {
        id: listHead

        Column {
            readonly property real headHeight: head.height

            Loader {
                id: head

                width: parent.width
                sourceComponent: scroll.header // qmllint disable unqualified
            }
            PostsTabBar {
                width: parent.width
                keys: tabs.keys // qmllint disable unqualified
                labels: tabs.labels // qmllint disable unqualified
                scrolls: tabs.scrolls // qmllint disable unqualified
                current: scroll.current // qmllint disable unqualified
                onPicked: index => scroll.current = index
            }
        }
    }
    Repeater {
        id: lists

        model: tabs.keys

        Loader {
            id: slot

            required property int index
            required property string modelData
            property bool visited: index === scroll.current // qmllint disable unqualified

            anchors.fill: parent
            visible: index === scroll.current // qmllint disable unqualified
            active: visited
            onVisibleChanged: if (visible) visited = true
            sourceComponent: PostList {
                objectName: "room-" + scroll.roomId + "-" + slot.modelData // qmllint disable unqualified
                // Each tab keeps where it was scrolled in the window.
                placeKey: "room-" + scroll.roomId + "-" + slot.modelData // qmllint disable unqualified
                feed: "room"
                roomId: scroll.roomId // qmllint disable unqualified
                roomTab: slot.modelData // qmllint disable unqualified
                acceptsNew: slot.modelData === "posts" // qmllint disable unqualified
                reloadOnChanges: true
                refresh: scroll.refresh // qmllint disable unqualified
                header: listHead // qmllint disable unqualified
                onPulled: scroll.pull() // qmllint disable unqualified
                empty: Component {
                    Text {
                        objectName: "roomPostsEmpty"
                        padding: 40
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: S.t("Nothing to see here yet", "هنوز چیزی برای دیدن نیست")
                        textFormat: Text.PlainText
                        color: Theme.tokens.textSecondary
                        font: Theme.ts(14.5)
                    }
                }
            }
        }
    }
    PostsTabBar {
        objectName: "pinnedTabs"
        width: parent.width
        visible: scroll.pinned
        keys: tabs.keys
        labels: tabs.labels
        scrolls: tabs.scrolls
        current: scroll.current
        onPicked: index => scroll.current = index
    }
}
