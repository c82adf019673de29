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
    readonly property PostCardModel card: cardModel
    readonly property real columnWidth: Math.min(width, 640)

    objectName: "postPage"
    color: Theme.tokens.background

    PostPageModel {
        id: pageModel

        post: page.post
        onAboveArrived: {
            const list = page.scroller
            page.arrivalOffset = list ? list.contentY - list.originY : 0
            afterFrame.enabled = true
        }
    }
    PostCardModel {
        id: cardModel

        post: page.post
    }

    // The posts above are measured once they are drawn: the page jumps on the frame after they
    // arrived, and again after each frame in which the blocks or the list changed while it still
    // stands where it jumped (cards settle, the first comments put a list view back at its
    // beginning), until the user moves the list.
    Connections {
        id: afterFrame

        target: page.Window.window
        enabled: false

        function onFrameSwapped() {
            afterFrame.enabled = false
            page.jumpToPost()
        }
    }

    // Where the page last jumped to; -1 before, -2 once the user moved the list.
    property real jumpedTo: -1
    // The blocks shown and the list that scrolls them: the comments panel's, or the note's.
    property PostPageBlocks blocks: null
    readonly property Flickable scroller: panel.item ? (panel.item as CommentsPanel).list
                                                     : notes.item as Flickable

    // How far the user had scrolled when the posts above arrived (a list view may go back to
    // its beginning as its head grows, so the frame after is too late to tell).
    property real arrivalOffset: 0
    // The list's first rows arrived since the last jump: a list view goes back to its beginning
    // then, which is no move of the user's.
    property bool rowsArrived: false

    function settle() {
        if (page.jumpedTo >= 0)
            afterFrame.enabled = true
    }

    function jumpToPost() {
        const list = page.scroller
        if (!list || !page.blocks || page.jumpedTo === -2)
            return
        const offset = list.contentY - list.originY
        const most = Math.max(0, list.contentHeight - list.height)
        if (page.jumpedTo === -1 && pageModel.jumpFor(page.arrivalOffset, 0, most) < 0) {
            // The user had scrolled down before the posts above arrived: no jump.
            page.jumpedTo = -2
            return
        }
        const reset = page.rowsArrived && Math.abs(offset) < 0.5
        page.rowsArrived = false
        if (page.jumpedTo >= 0 && !reset && Math.abs(offset - page.jumpedTo) >= 0.5) {
            // The user moved the list since: it stays where they put it.
            page.jumpedTo = -2
            return
        }
        const to = pageModel.jumpFor(0, page.blocks.aboveHeight, most)
        if (to < 0)
            return
        if (Math.abs(offset - to) >= 0.5)
            list.contentY = list.originY + to
        page.jumpedTo = to
    }

    Connections {
        target: page.scroller
        ignoreUnknownSignals: true

        function onContentHeightChanged() {
            page.settle()
        }
        function onCountChanged() {
            page.rowsArrived = true
            page.settle()
        }
        function onMovementStarted() {
            if (page.jumpedTo >= 0)
                page.jumpedTo = -2
        }
    }
    Connections {
        target: page.blocks
        ignoreUnknownSignals: true

        function onAboveHeightChanged() {
            page.settle()
        }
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

    // The blocks are made inside the comments list as well, so these components are not bound
    // to this file: the page's ids are reached from outside it.
    // qmllint disable unqualified
    Component {
        id: blocksView

        PostPageBlocks {
            columnWidth: page.columnWidth
            // Through the page: these names are the blocks' own properties.
            pageModel: page.model
            cardModel: page.card
            post: page.post
            id: shownBlocks

            Component.onCompleted: page.blocks = shownBlocks
        }
    }

    // The comments, the blocks at the head of their list, so page and comments scroll as one.
    Loader {
        id: panel

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: page.columnWidth
        active: pageModel.comments === "comments"
        sourceComponent: Component {
            CommentsPanel {
                objectName: "post-page-comments"
                // The panel's aliases have no type the linter can see.
                roomId: pageModel.roomId // qmllint disable
                seq: pageModel.seq // qmllint disable
                count: pageModel.count // qmllint disable
                // qmllint disable unqualified
                header: blocksView
                onCountReported: n => pageModel.setCount(n)
            }
        }
    }
    // A note instead of comments: the blocks and the note in one list.
    Loader {
        id: notes

        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: pageModel.comments !== "comments"
        sourceComponent: Component {
            Flickable {
                id: list

                objectName: "post-page-list"
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: width
                contentHeight: content.height

                Column {
                    id: content

                    width: list.width

                    Loader {
                        width: list.width
                        sourceComponent: blocksView
                    }
                    Text {
                        objectName: "post-page-note"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: page.columnWidth - 32
                        topPadding: 24
                        bottomPadding: 24
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: pageModel.comments === "group"
                              ? S.t("Replies to a group's post are in the group itself.",
                                    "پاسخ‌های پست گروه در خود گروه است.")
                              : S.t("Comments are off for this channel", "نظر دادن در این کانال بسته است")
                        textFormat: Text.PlainText
                        color: Theme.tokens.textSecondary
                        font: Theme.ts(15)
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
