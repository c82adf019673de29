pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Feed

// One post at full size: above a reply the posts it answers, the thread's first one first;
// then the post with its header, text, extras, time line and action bar; under it the comments
// or a note saying why there are none. The body is centred and at most 640 px wide, one list.
// A reply opens at itself: once the posts above it arrived the list jumps past them unless the
// user already scrolled down.
//
//   PostPage { post: route.post; onBack: Nav.appBack() }
Rectangle {
    id: page

    /// The shared post (a QSharedPointer<Post>): what this page changes shows wherever it is.
    property var post
    /// The page bar's Back.
    signal back

    readonly property PostPageModel model: pageModel
    readonly property real columnWidth: Math.min(width, 640)

    objectName: "postPage"
    color: Theme.tokens.background

    PostPageModel {
        id: pageModel

        post: page.post
        onAboveArrived: afterFrame.enabled = true
    }
    PostCardModel {
        id: cardModel

        post: page.post
    }

    // The posts above are measured once they are drawn.
    Connections {
        id: afterFrame

        target: page.Window.window
        enabled: false

        function onFrameSwapped() {
            afterFrame.enabled = false
            page.jumpToPost()
        }
    }

    // Where the page last jumped to; -1 before. While the list still stands there the user has
    // not scrolled, so blocks that grow as their cards settle (the one above, or the post's, which
    // the jump may have been held short of) move the post to the top again.
    property real jumpedTo: -1

    function jumpToPost() {
        const still = page.jumpedTo >= 0 && Math.abs(list.contentY - page.jumpedTo) < 0.5
        const to = pageModel.jumpFor(still ? 0 : list.contentY, blocks.aboveHeight,
                                     Math.max(0, list.contentHeight - list.height))
        if (to < 0)
            return
        list.contentY = to
        page.jumpedTo = to
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Post", "پست")
        onBack: page.back()
        actions: [
            HeaderIcon {
                objectName: "post-page-action"
                visible: pageModel.action !== ""
                icon: pageModel.action === "community" ? "groups" : "chat_bubble_outline"
                tooltip: pageModel.action === "community" ? S.t("Open community", "باز کردن انجمن")
                                                          : S.t("Open in the chat", "باز کردن در گفتگو")
                onPressed: pageModel.runAction()
            }
        ]
    }
    Flickable {
        id: list

        objectName: "post-page-list"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: content.height
        onContentHeightChanged: if (page.jumpedTo >= 0) page.jumpToPost()

        Column {
            id: content

            width: list.width

            PostPageBlocks {
                id: blocks

                onAboveHeightChanged: if (page.jumpedTo >= 0) page.jumpToPost()

                width: list.width
                columnWidth: page.columnWidth
                pageModel: pageModel
                cardModel: cardModel
                post: page.post
            }
            Item {
                width: list.width
                height: note.visible ? note.implicitHeight + 48 : slot.height

                Text {
                    id: note

                    objectName: "post-page-note"
                    visible: text !== ""
                    y: 24
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: page.columnWidth - 32
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: pageModel.comments === "group"
                          ? S.t("Replies to a group's post are in the group itself.",
                                "پاسخ‌های پست گروه در خود گروه است.")
                          : pageModel.comments === "off"
                            ? S.t("Comments are off for this channel", "نظر دادن در این کانال بسته است")
                            : ""
                    textFormat: Text.PlainText
                    color: Theme.tokens.textSecondary
                    font: Theme.ts(15)
                }
                // The comments under the post: a marked stand-in until the comments panel is here.
                Item {
                    id: slot

                    objectName: "post-page-comments"
                    visible: pageModel.comments === "comments"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: page.columnWidth
                    height: visible ? 120 : 0

                    Text {
                        anchors.centerIn: parent
                        text: S.t("Comments", "نظرها")
                        textFormat: Text.PlainText
                        color: Theme.tokens.textSecondary
                        font: Theme.ts(15)
                    }
                }
            }
        }
    }
}
