pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Feed

// The post page's two blocks, the head of its list: the posts above a reply (each a card in
// its thread form; a missing one as "This post is no longer available") and the post itself
// (folded while held or reported).
//
//   PostPageBlocks { width: list.width; columnWidth: 640; pageModel: pageModel
//                    cardModel: cardModel; post: page.post }
Item {
    id: blocks

    required property PostPageModel pageModel
    required property PostCardModel cardModel
    property var post
    property real columnWidth: width
    /// The post stands in its own community's context: a community's reply, or a post shown
    /// inside its community's page.
    readonly property bool home: pageModel.home || PostsOfRoom.home
    /// The height of the posts above: the page jumps past it.
    readonly property real aboveHeight: aboveBlock.height

    // The height while shown: as the page goes away its items turn invisible and the columns
    // collapse, which must not move the comments list that holds these blocks at its head while
    // its rows are being taken down.
    property real shownHeight: 0

    PostsOfRoom.post: post
    implicitHeight: shownHeight

    Binding {
        target: blocks
        property: "shownHeight"
        value: column.height
        when: blocks.visible
        restoreMode: Binding.RestoreNone
    }

    Column {
        id: column

        anchors.horizontalCenter: parent.horizontalCenter
        width: blocks.columnWidth

        Column {
            id: aboveBlock

            objectName: "post-page-above"
            width: parent.width

            Repeater {
                model: blocks.pageModel.above

                delegate: Item {
                    id: above

                    required property var modelData

                    objectName: above.modelData.key
                    width: aboveBlock.width
                    height: above.modelData.post ? card.implicitHeight : missing.implicitHeight

                    Text {
                        id: missing

                        objectName: "post-page-missing"
                        visible: !above.modelData.post
                        width: parent.width
                        padding: 16
                        wrapMode: Text.Wrap
                        text: S.t("This post is no longer available", "این پست دیگر در دسترس نیست")
                        textFormat: Text.PlainText
                        color: Theme.tokens.textSecondary
                        font: Theme.ts(14)
                    }
                    PostCard {
                        id: card

                        visible: !!above.modelData.post
                        width: parent.width
                        post: above.modelData.post ?? undefined
                        thread: true
                        home: above.modelData.home === true
                    }
                }
            }
        }
        HeldFold {
            id: fold

            objectName: "post-page-post"
            width: parent.width
            card: blocks.cardModel

            Column {
                id: body

                x: 16
                width: fold.width - 32
                topPadding: 12

                Item {
                    width: body.width
                    height: Math.max(44, header.implicitHeight)

                    Avatar {
                        readonly property var roomAvatar: blocks.cardModel.roomAvatar

                        objectName: "post-page-room-avatar"
                        visible: !blocks.home
                        anchors.left: parent.left
                        size: 44
                        name: roomAvatar.name ?? ""
                        imageUrl: roomAvatar.imageUrl ?? ""
                        tappable: true
                        onTapped: blocks.cardModel.openPostHome()
                    }
                    PostAuthorAvatar {
                        visible: blocks.home
                        anchors.left: parent.left
                        post: blocks.home ? blocks.post : undefined
                    }
                    PostHeader {
                        id: header

                        anchors.left: parent.left
                        anchors.leftMargin: 54
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        post: blocks.post
                        details: true
                        home: blocks.home
                        onGone: reason => blocks.pageModel.gone(reason)
                    }
                }
                ReplyLine {
                    width: body.width
                    card: blocks.cardModel
                }
                Text {
                    objectName: "post-page-hidden"
                    visible: blocks.pageModel.replyHidden
                    width: body.width
                    topPadding: 4
                    wrapMode: Text.Wrap
                    text: S.t("This reply is not shown under the original post.",
                              "این پاسخ زیر پست اصلی نمایش داده نمی‌شود.")
                    textFormat: Text.PlainText
                    color: Theme.tokens.textSecondary
                    font: Theme.ts(13.5)
                }
                Item {
                    visible: blocks.cardModel.body !== ""
                    width: body.width
                    height: visible ? postBody.height + 8 : 0

                    PostBody {
                        id: postBody

                        y: 8
                        width: parent.width
                        card: blocks.cardModel
                        size: 17
                    }
                }
                PostExtras {
                    width: body.width
                    card: blocks.cardModel
                    gap: 10
                }
                PostTime {
                    width: body.width
                    post: blocks.post
                }
                Rectangle {
                    width: body.width
                    height: 1
                    color: Theme.tokens.separator
                }
                PostActions {
                    width: body.width
                    post: blocks.post
                    large: true
                }
                Rectangle {
                    width: body.width
                    height: 1
                    color: Theme.tokens.separator
                }
            }
        }
    }
}
