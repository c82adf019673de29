pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Feed
import Quorel.Ui

// A post in a list: "Pinned" and who reposted it above, the room's avatar, the header, the
// reply line, the text, its media, poll, place and quote, and the action bar. The whole card
// opens the post's page; the controls inside it take their own taps first. A held or reported
// post is folded away (HeldFold); a reply deleted through its menu leaves the card empty.
//
//   PostCard { width: list.width; post: row.post; reposterName: row.reposterName
//              pinned: row.pinned; divider: true }
//
// `thread`: an ancestor above a reply on the post page, joined to the next by a line.
Item {
    id: card

    property var post
    property string reposterName
    property bool pinned: false
    property bool thread: false
    property bool divider: false
    // The card stands among the posts of the post's own community (its community's page, or a
    // later post above a reply on the post page): the author's avatar stands first.
    property bool home: PostsOfRoom.home
    // The post was deleted through its menu.
    property bool gone: false
    readonly property PostCardModel model: cardModel
    readonly property var replyParts: cardModel.replyLine

    objectName: "post-card"
    PostsOfRoom.post: post
    visible: !gone
    implicitHeight: gone ? 0 : fold.implicitHeight

    PostCardModel {
        id: cardModel

        post: card.post
        reposterName: card.reposterName
        pinned: card.pinned
    }

    // The post is reported as seen once the card showed its first frame.
    Connections {
        id: firstFrame

        target: card.Window.window
        enabled: card.visible && card.post !== undefined

        function onFrameSwapped() {
            firstFrame.enabled = false
            cardModel.seen()
        }
    }

    HeldFold {
        id: fold

        width: card.width
        card: cardModel

        Item {
            width: fold.width
            height: body.height + 14

            // The card's own tap, beneath everything that takes a tap of its own.
            MouseArea {
                objectName: "post-card-tap"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: cardModel.openPost()
            }
            Rectangle {
                visible: card.thread
                anchors.left: parent.left
                anchors.leftMargin: 35
                y: 60
                width: 2
                height: Math.max(0, parent.height - 60)
                color: Theme.tokens.border
            }
            Column {
                id: body

                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.right: parent.right
                anchors.rightMargin: 12
                y: 10

                Repeater {
                    model: cardModel.above

                    delegate: Item {
                        id: above

                        required property var modelData

                        width: body.width
                        height: 22

                        Icon {
                            id: aboveIcon

                            anchors.left: parent.left
                            anchors.leftMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            name: above.modelData.icon
                            variant: "round"
                            size: 15
                            color: Theme.tokens.textSecondary
                        }
                        Text {
                            anchors.left: aboveIcon.right
                            anchors.leftMargin: 6
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: above.modelData.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.ts(13, Font.DemiBold)
                            color: Theme.tokens.textSecondary
                        }
                    }
                }
                Item {
                    width: body.width
                    height: Math.max(44, content.implicitHeight)

                    Avatar {
                        readonly property var roomAvatar: cardModel.roomAvatar

                        objectName: "post-room-avatar"
                        visible: !card.home
                        anchors.left: parent.left
                        size: 44
                        name: roomAvatar.name ?? ""
                        imageUrl: roomAvatar.imageUrl ?? ""
                        tappable: true
                        onTapped: cardModel.openPostHome()
                    }
                    PostAuthorAvatar {
                        visible: card.home
                        anchors.left: parent.left
                        post: card.home ? card.post : undefined
                    }
                    Column {
                        id: content

                        anchors.left: parent.left
                        anchors.leftMargin: 54
                        anchors.right: parent.right

                        PostHeader {
                            width: content.width
                            post: card.post
                            home: card.home
                            onGone: reason => {
                                if (reason === "deleted")
                                    card.gone = true
                            }
                        }
                        ReplyLine {
                            width: content.width
                            card: cardModel
                            visible: !card.thread && card.replyParts.text !== undefined
                        }
                        Item {
                            visible: cardModel.body !== ""
                            width: content.width
                            height: visible ? postBody.height + 3 : 0

                            PostBody {
                                id: postBody

                                y: 3
                                width: parent.width
                                card: cardModel
                                size: 15
                            }
                        }
                        PostExtras {
                            width: content.width
                            card: cardModel
                            gap: 8
                        }
                        PostActions {
                            width: content.width
                            post: card.post
                        }
                    }
                }
            }
            Rectangle {
                visible: card.divider
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.tokens.separator
            }
        }
    }
}
