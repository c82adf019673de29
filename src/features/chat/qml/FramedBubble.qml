pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Chat
import Quorel.Ui

// A bubble of the bubbles style that PlainBubble does not draw: the avatar (or the initials)
// of a run's first message of others, then the frame `BubbleFrame` with the column of its
// sections (BubbleColumn), a bot's buttons and the comments bar under it. Left to right in
// both languages; the frame's content reads the interface's way. MessageBubble makes it for
// the rows that need it and places it.
//
//   FramedBubble { row: messageBubble }
Row {
    id: part

    /// The row it stands in: every value comes from there, every action goes there.
    required property MessageBubble row

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    // The avatar and the 8 pixels before the bubble.
    Item {
        visible: !part.row.mine
        anchors.bottom: parent.bottom
        width: 36 + 8
        height: 36

        BubbleSection {
            when: part.row.firstInGroup && !part.row.mine && (part.row.b.avatarUrl ?? "") !== ""

            Avatar {
                objectName: "bubbleAvatar"
                size: 36
                name: part.row.b.name ?? ""
                imageUrl: part.row.b.avatarUrl ?? ""
                tappable: part.row.tapsAuthor
                onTapped: part.row.authorTap()
            }
        }
        // Without a photo, only the initials on their gradient (as the
        // avatar draws them): most authors have none, and the whole
        // avatar is many items.
        BubbleSection {
            when: part.row.firstInGroup && !part.row.mine && (part.row.b.avatarUrl ?? "") === ""

            Rectangle {
                id: initials

                readonly property var colors: Pictures.avatarColors(part.row.b.name ?? "")

                objectName: "bubbleAvatar"
                Accessible.role: part.row.tapsAuthor ? Accessible.Button : Accessible.Graphic
                Accessible.name: part.row.b.name ?? ""
                width: 36
                height: 36
                radius: 18
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: initials.colors[0]
                    }
                    GradientStop {
                        position: 1
                        color: initials.colors[1]
                    }
                }

                Text {
                    id: letters

                    anchors.centerIn: parent
                    text: Pictures.initials(part.row.b.name ?? "")
                    textFormat: Text.PlainText
                    font: Theme.ts(36 * 0.4, 700)
                    lineHeight: 1.1
                    color: "white"
                    // An emoji has no outline (Pictures.initialsOutlined).
                    style: Pictures.initialsOutlined(letters.text) ? Text.Outline : Text.Normal
                    styleColor: "#33000000"
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 18
                    color: "black"
                    opacity: initialsTap.pressed ? 0.12 : 0
                }
                MouseArea {
                    id: initialsTap

                    anchors.fill: parent
                    enabled: part.row.tapsAuthor
                    onClicked: part.row.authorTap()
                }
            }
        }
    }
    Column {
        id: slot

        anchors.bottom: parent.bottom
        width: Math.max(box.width, comments.natural, part.row.hasKeyboard ? 220 : 0)

        // 2. The framed column.
        Item {
            id: box

            readonly property bool framed: !!part.row.b.framed
            readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software
            readonly property real across: framed ? 26 : 0
            readonly property real room: part.row.width - 24 - (part.row.mine ? 0 : 44)
                                         - (part.row.selecting ? 24 : 0)

            objectName: "bubbleBox"
            LayoutMirroring.enabled: S.rtl
            LayoutMirroring.childrenInherit: true
            width: content.width + across
            height: content.height + (framed ? 14 : 0)

            BubbleFrame {
                id: frame

                objectName: "bubbleFrame"
                anchors.fill: parent
                visible: box.framed && !box.software
                colorFrom: part.row.mine
                           ? Qt.tint(Theme.tokens.ownBubble,
                                     Qt.rgba(1, 1, 1, Theme.dark ? 0.10 : 0.25))
                           : Theme.tokens.peerBubble
                colorTo: part.row.mine ? Theme.tokens.ownBubble : Theme.tokens.peerBubble
                radiusTopLeft: part.row.b.radiusTopLeft ?? 18
                radiusTopRight: part.row.b.radiusTopRight ?? 18
                radiusBottomLeft: part.row.b.radiusBottomLeft ?? 18
                radiusBottomRight: part.row.b.radiusBottomRight ?? 18
                shadowColor: Qt.rgba(0, 0, 0, Theme.dark ? 0.25 : 0.06)
                shadowOffsetY: 1
                shadowBlur: 3
            }
            // Qt Quick's software renderer draws no geometry of our own: a
            // plain box, its small corner laid over the round one.
            BubbleSection {
                when: box.framed && box.software

                Rectangle {
                    anchors.fill: parent
                    radius: 18
                    color: part.row.mine ? Theme.tokens.ownBubble : Theme.tokens.peerBubble

                    Rectangle {
                        readonly property bool atLeft: (part.row.b.radiusTopLeft ?? 18) < 18

                        visible: atLeft || (part.row.b.radiusTopRight ?? 18) < 18
                        x: atLeft ? 0 : parent.width - width
                        width: 18
                        height: 18
                        radius: 5
                        color: parent.color
                    }
                }
            }
            BubbleColumn {
                id: content

                x: box.framed ? 13 : 0
                y: box.framed ? 8 : 0
                width: fit
                maxWidth: Math.min(part.row.widthLimit, box.room) - box.across
                bubble: part.row.bubble
                message: part.row.message
                roomId: part.row.roomId
                mine: part.row.mine
                read: part.row.read
                compact: false
                parentMessage: part.row.parentMessage
                opensParent: part.row.opensParent
                tapsAuthor: part.row.tapsAuthor
                myUsername: part.row.myUsername
                actions: part.row.actions
                onAuthorTap: part.row.authorTap()
                onOpenParent: part.row.openParent()
                onReact: emoji => part.row.react(emoji)
                onRetry: part.row.retry()
            }
        }
        // 3. A bot's buttons under the message (the rare sections
        // below are made only when present).
        BubbleSection {
            when: part.row.hasKeyboard

            Item {
                objectName: "bubbleKeyboard"
                width: slot.width
                height: bubbleKeys.implicitHeight > 0 ? bubbleKeys.implicitHeight + 4 : 0

                InlineKeyboard {
                    id: bubbleKeys

                    y: 4
                    width: Math.min(slot.width, 420)
                    message: part.row.message
                    roomId: part.row.roomId
                }
            }
        }
        // 5. The comments under a channel's post.
        BubbleSection {
            id: comments

            readonly property real natural: item ? item.implicitWidth : 0

            when: part.row.hasComments

            Item {
                objectName: "bubbleComments"
                LayoutMirroring.enabled: S.rtl
                LayoutMirroring.childrenInherit: true
                implicitWidth: commentRow.implicitWidth + 24
                width: slot.width
                height: commentRow.implicitHeight + 18 + 2

                Rectangle {
                    y: 2
                    width: parent.width
                    height: parent.height - 2
                    radius: 14
                    color: Qt.rgba(Theme.tokens.peerBubble.r, Theme.tokens.peerBubble.g,
                                   Theme.tokens.peerBubble.b, 0.92)
                    clip: true

                    Rectangle {
                        anchors.fill: parent
                        radius: 14
                        color: Theme.tokens.text
                        opacity: commentsTap.pressed ? 0.08 : 0
                    }
                    Row {
                        id: commentRow

                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "mode_comment"
                            variant: "outlined"
                            size: 16
                            color: Theme.tokens.peerBubbleLink
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: part.commentsText()
                            textFormat: Text.PlainText
                            font: Theme.ts(13.5, 600)
                            color: Theme.tokens.peerBubbleLink
                        }
                    }
                    Icon {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: S.rtl ? "chevron_left" : "chevron_right"
                        size: 18
                        color: Theme.tokens.peerBubbleLink
                    }
                    TapHandler {
                        id: commentsTap

                        onTapped: part.row.openComments()
                    }
                }
            }
        }
    }

    function commentsText() {
        const n = part.row.message.comments ?? 0
        return n < 1 ? S.t("Write a comment…", "نظرتان را بنویسید…")
                     : S.digits(n) + S.t(" comments", " نظر")
    }
}
