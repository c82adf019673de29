import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Text
import Quorel.Features.Feed

// The posts that carry one hashtag: the tag as the title, a refresh button, the count line and
// the list (its place kept per tag in the window, "tag-" and the tag).
//
//   HashtagPage { tag: "sketch"; onBack: Nav.appBack() }
Rectangle {
    id: page

    /// Without the "#".
    property string tag
    /// The page bar's Back (the home screen's full-window explore page).
    signal back

    objectName: "hashtagPage"
    color: Theme.tokens.background

    ListRefresh {
        id: pageRefresh
    }
    PageBar {
        id: bar

        width: parent.width
        title: TextFormat.hashtagLabel(page.tag)
        onBack: page.back()
        actions: [
            RefreshButton {
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                refresh: pageRefresh
            }
        ]
    }
    PostList {
        id: posts

        objectName: "tag-" + page.tag
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        feed: "tag"
        tag: page.tag
        placeKey: "tag-" + page.tag
        refresh: pageRefresh
        header: Component {
            Text {
                objectName: "hashtagCount"
                visible: text.length > 0
                height: visible ? implicitHeight : 0
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 4
                text: posts.timeline.countLine // qmllint disable unqualified
                textFormat: Text.PlainText
                color: Theme.tokens.textSecondary
                font: Theme.ts(13.5)
            }
        }
        empty: Component {
            Text {
                objectName: "hashtagEmpty"
                padding: 40
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: S.t("Nothing to see here yet", "هنوز چیزی برای دیدن نیست")
                textFormat: Text.PlainText
                color: Theme.tokens.textSecondary
                font: Theme.ts(15)
            }
        }
    }
}
