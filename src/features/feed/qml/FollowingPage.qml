import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Feed

// The Following timeline in a page: the posts of the rooms the user follows, newest first, with
// the new-posts pill and a refresh button; it loads again when the feeds change.
//
//   FollowingPage { title: S.t("Following", "دنبال‌شده‌ها") }
Rectangle {
    id: page

    property string title

    objectName: "followingPage"
    color: Theme.tokens.background

    ListRefresh {
        id: pageRefresh
    }
    PageBar {
        id: bar

        width: parent.width
        title: page.title
        actions: [
            RefreshButton {
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                refresh: pageRefresh
            }
        ]
    }
    PostList {
        objectName: "following"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        feed: "following"
        acceptsNew: true
        reloadOnChanges: true
        refresh: pageRefresh
    }
}
