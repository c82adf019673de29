pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Chat
import Quorel.Features.Rooms
import Quorel.Ui

// One message of a room as one row of the message list: a system message as a centred line,
// any other as a bubble (or, in the compact style, a flat row) holding its column, with the
// gestures around it. The row always runs left to right (own messages at the right end); the
// corners and the column follow the reading direction. It holds no rules: the row's bubble
// (the model's bubble role) says what to draw, and the flags say which actions exist.
//
//   MessageBubble { width: list.width; bubble: model.bubble; message: model; mine: model.mine
//                   replies: true; onReply: chat.replyTo(model.seq) }
Item {
    id: root

    /// What the row's bubble draws (the model's bubble role).
    property var bubble
    /// The row's fields, as the message window's roles name them.
    property var message: ({})
    property double roomId
    property bool mine: false
    property bool firstInGroup: false
    property bool read: false
    property bool selecting: false
    property bool selected: false
    property bool highlighted: false
    /// The answered message as the window gives it ({} when it is not loaded).
    property var parentMessage: ({})
    property string roomType: "dm"
    property bool commentsEnabled: false
    property bool compact: false
    /// The wide layout: a double click reacts, no swipe and no long press.
    property bool wide: false
    /// The largest width of a framed bubble.
    property real widthLimit: 640
    property string myUsername
    /// Forward sources (BubbleActions), or null.
    property var actions: null

    // Which actions exist; an absent one makes its gesture do nothing.
    property bool quickReacts: false
    property bool replies: false
    property bool hasActions: false
    property bool opensParent: false
    property bool selects: false
    property bool tapsAuthor: false

    readonly property var b: bubble ?? ({})
    readonly property bool system: !!b.system
    readonly property bool deleted: !!b.deleted
    readonly property bool local: !!b.local
    readonly property bool failed: !!b.failed
    readonly property bool quick: quickReacts && !selecting && !deleted && !local
    // (The common bubble has none: its rule already asked.)
    readonly property bool hasKeyboard: !system && !b.plain
                                        && BubbleParts.mayHaveKeyboard(message.meta ?? "", deleted)
    readonly property bool hasComments: BubbleParts.commentsShown(roomType, message.kind ?? "", deleted,
                                                                  message.seq ?? 0, commentsEnabled,
                                                                  message.comments ?? 0)
    // Drawn by one item, without the sections (the bubbles style only; an answered message
    // found sealed after the bubble was made opens in the sections).
    readonly property bool plain: !!b.plain && !compact && !system && !hasComments
                                  && !BubbleParts.sealed(parentMessage.body ?? "")

    // Made and shown: a check box made from now on slides open.
    property bool settled: false

    signal quickReact
    signal reply
    /// The message actions, at a point in the bubble's coordinates.
    signal openActions(real x, real y)
    signal retry
    signal openParent
    signal toggleSelect
    signal authorTap
    signal react(string emoji)
    signal openComments

    implicitHeight: system ? (systemRow.item ? systemRow.item.implicitHeight : 0) : swipe.implicitHeight
    Component.onCompleted: settled = true

    // 1. A system message: only its line (made only for one: its glass is not cheap).
    BubbleSection {
        id: systemRow

        when: root.system

        SystemRow {
            objectName: "bubbleSystem"
            width: root.width
            // The event in the meta (JSON text), told with the member who did it.
            text: RoomTexts.systemText(S.localeName, (root.message.meta ?? "") !== "" ? root.message.meta : "{}",
                                       root.message.authorName ?? "")
        }
    }

    // The gestures: a double click (wide), then taps, long press and right click over the row,
    // then the leftward swipe that answers it (narrow).
    DoubleClickArea {
        id: doubleClick

        visible: !root.system
        width: root.width
        height: swipe.implicitHeight
        armed: root.wide && root.quick
        onDoubleClicked: root.quickReact()

        SwipeReply {
            id: swipe

            objectName: "bubbleSwipe"
            width: root.width
            height: implicitHeight
            implicitWidth: root.width
            implicitHeight: root.compact ? (flat.item ? flat.item.implicitHeight : 0) : row.implicitHeight
            armed: root.replies && !root.selecting && !root.wide && !root.deleted && !root.local
            onReply: root.reply()

            Item {
                id: gestures

                width: root.width
                height: swipe.implicitHeight

                TapHandler {
                    acceptedButtons: Qt.LeftButton
                    onTapped: {
                        // The common bubble's name opens the author, its forwarded line the
                        // source, its reply preview the answered message.
                        const shown = plainSection.item as PlainBubble
                        const at = shown ? shown.mapFromItem(gestures, point.position) : point.position
                        if (shown && shown.authorAt(at))
                            root.authorTap()
                        if (shown && root.actions && shown.forwardAt(at))
                            root.actions.openForwardSource(root.b.meta.forwarded_from)
                        if (shown && root.opensParent && shown.replyAt(at))
                            root.openParent()
                        if (root.selecting)
                            root.toggleSelect()
                        else if (root.failed)
                            root.retry()
                    }
                    onDoubleTapped: if (!root.wide && root.quick) root.quickReact()
                    onLongPressed: {
                        if (!root.selecting && !root.wide && root.hasActions)
                            root.openActions(point.position.x, point.position.y)
                    }
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: (eventPoint, button) => {
                        if (!root.selecting && root.hasActions)
                            root.openActions(eventPoint.position.x, eventPoint.position.y)
                    }
                }

                // 4. The bubbles style: the row across the list, the bubble at its end.
                Item {
                    id: row

                    readonly property real topInset: root.firstInGroup ? 5 : 1.5

                    objectName: "bubbleRow"
                    visible: !root.compact
                    width: root.width
                    implicitHeight: line.height + topInset + 1.5

                    BubbleSection {
                        when: root.selected || root.highlighted

                        Rectangle {
                            anchors.fill: parent
                            color: root.selected ? Theme.tokens.selection
                                                 : Qt.rgba(Theme.tokens.hover.r, Theme.tokens.hover.g,
                                                           Theme.tokens.hover.b, 0.6 * Theme.tokens.hover.a)
                        }
                    }
                    Row {
                        id: line

                        // Left to right in both languages; the message inside reads its own way.
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true
                        x: root.mine ? row.width - 12 - width : 12
                        y: row.topInset

                        // The check boxes exist only while selecting and while they slide
                        // shut after it.
                        BubbleSection {
                            id: leadingBox

                            when: !root.mine && (root.selecting || ((leadingBox.item as SelectBox)?.value ?? 0) > 0)

                            SelectBox {
                                anchors.bottom: parent.bottom
                                selecting: root.selecting
                                selected: root.selected
                                toggles: root.selects
                                slidesOpen: root.settled
                                onToggleSelect: root.toggleSelect()
                            }
                        }
                        // The common bubble (a framed text or big emoji with its name,
                        // initials, via-bot and forwarded lines, reactions and footer,
                        // BubbleData.plain) is one item.
                        BubbleSection {
                            id: plainSection

                            when: root.plain

                            PlainBubble {
                                id: plainBubble

                                anchors.bottom: parent.bottom
                                Accessible.role: Accessible.StaticText
                                Accessible.name: plainBubble.spokenText
                                bubble: root.bubble
                                mine: root.mine
                                firstInGroup: root.firstInGroup
                                read: root.read
                                selecting: root.selecting
                                tapsAuthor: root.tapsAuthor
                                rowWidth: row.width
                                widthLimit: root.widthLimit
                                myUsername: root.myUsername
                                parentMessage: root.parentMessage
                                onAuthorTap: root.authorTap()
                                onReact: emoji => root.react(emoji)
                            }
                        }
                        // Any other: the avatar, then the column of its sections in the frame.
                        BubbleSection {
                            when: !root.plain

                            Row {
                                anchors.bottom: parent.bottom

                                // The avatar and the 8 pixels before the bubble.
                                Item {
                                    visible: !root.mine
                                    anchors.bottom: parent.bottom
                                    width: 36 + 8
                                    height: 36

                                    BubbleSection {
                                        when: root.firstInGroup && !root.mine && (root.b.avatarUrl ?? "") !== ""

                                        Avatar {
                                            objectName: "bubbleAvatar"
                                            size: 36
                                            name: root.b.name ?? ""
                                            imageUrl: root.b.avatarUrl ?? ""
                                            tappable: root.tapsAuthor
                                            onTapped: root.authorTap()
                                        }
                                    }
                                    // Without a photo, only the initials on their gradient (as the
                                    // avatar draws them): most authors have none, and the whole
                                    // avatar is many items.
                                    BubbleSection {
                                        when: root.firstInGroup && !root.mine && (root.b.avatarUrl ?? "") === ""

                                        Rectangle {
                                            id: initials

                                            readonly property var colors: Pictures.avatarColors(root.b.name ?? "")

                                            objectName: "bubbleAvatar"
                                            Accessible.role: root.tapsAuthor ? Accessible.Button : Accessible.Graphic
                                            Accessible.name: root.b.name ?? ""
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
                                                anchors.centerIn: parent
                                                text: Pictures.initials(root.b.name ?? "")
                                                textFormat: Text.PlainText
                                                font: Theme.ts(36 * 0.4, 700)
                                                lineHeight: 1.1
                                                color: "white"
                                                style: Text.Outline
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
                                                enabled: root.tapsAuthor
                                                onClicked: root.authorTap()
                                            }
                                        }
                                    }
                                }
                                Column {
                                    id: slot

                                    anchors.bottom: parent.bottom
                                    width: Math.max(box.width, comments.natural, root.hasKeyboard ? 220 : 0)

                                    // 2. The framed column.
                                    Item {
                                        id: box

                                        readonly property bool framed: !!root.b.framed
                                        readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software
                                        readonly property real across: framed ? 26 : 0
                                        readonly property real room: row.width - 24 - (root.mine ? 0 : 44)
                                                                     - (root.selecting ? 24 : 0)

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
                                            colorFrom: root.mine
                                                       ? Qt.tint(Theme.tokens.ownBubble,
                                                                 Qt.rgba(1, 1, 1, Theme.dark ? 0.10 : 0.25))
                                                       : Theme.tokens.peerBubble
                                            colorTo: root.mine ? Theme.tokens.ownBubble : Theme.tokens.peerBubble
                                            radiusTopLeft: root.b.radiusTopLeft ?? 18
                                            radiusTopRight: root.b.radiusTopRight ?? 18
                                            radiusBottomLeft: root.b.radiusBottomLeft ?? 18
                                            radiusBottomRight: root.b.radiusBottomRight ?? 18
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
                                                color: root.mine ? Theme.tokens.ownBubble : Theme.tokens.peerBubble

                                                Rectangle {
                                                    readonly property bool atLeft: (root.b.radiusTopLeft ?? 18) < 18

                                                    visible: atLeft || (root.b.radiusTopRight ?? 18) < 18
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
                                            maxWidth: Math.min(root.widthLimit, box.room) - box.across
                                            bubble: root.bubble
                                            message: root.message
                                            roomId: root.roomId
                                            mine: root.mine
                                            read: root.read
                                            compact: false
                                            parentMessage: root.parentMessage
                                            opensParent: root.opensParent
                                            tapsAuthor: root.tapsAuthor
                                            myUsername: root.myUsername
                                            actions: root.actions
                                            onAuthorTap: root.authorTap()
                                            onOpenParent: root.openParent()
                                            onReact: emoji => root.react(emoji)
                                            onRetry: root.retry()
                                        }
                                    }
                                    // 3. A bot's buttons under the message (the rare sections
                                    // below are made only when present).
                                    BubbleSection {
                                        when: root.hasKeyboard

                                        Item {
                                            objectName: "bubbleKeyboard"
                                            width: slot.width
                                            height: bubbleKeys.implicitHeight > 0 ? bubbleKeys.implicitHeight + 4 : 0

                                            InlineKeyboard {
                                                id: bubbleKeys

                                                y: 4
                                                width: Math.min(slot.width, 420)
                                                message: root.message
                                                roomId: root.roomId
                                            }
                                        }
                                    }
                                    // 5. The comments under a channel's post.
                                    BubbleSection {
                                        id: comments

                                        readonly property real natural: item ? item.implicitWidth : 0

                                        when: root.hasComments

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
                                                        text: root.commentsText()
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

                                                    onTapped: root.openComments()
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                        BubbleSection {
                            id: trailingBox

                            when: root.mine && (root.selecting || ((trailingBox.item as SelectBox)?.value ?? 0) > 0)

                            SelectBox {
                                anchors.bottom: parent.bottom
                                trailing: true
                                selecting: root.selecting
                                selected: root.selected
                                toggles: root.selects
                                slidesOpen: root.settled
                                onToggleSelect: root.toggleSelect()
                            }
                        }
                    }
                }

                // 6. The compact style: a flat row.
                BubbleSection {
                    id: flat

                    when: root.compact && !root.system

                    FlatRow {
                        objectName: "bubbleFlat"
                        width: root.width
                        message: root.message
                        mine: root.mine
                        read: root.read
                        local: root.local
                        firstInGroup: root.firstInGroup
                        name: root.b.name ?? ""
                        avatarUrl: root.b.avatarUrl ?? ""
                        selecting: root.selecting
                        selected: root.selected
                        highlighted: root.highlighted
                        onAuthorTap: root.authorTap()
                        onToggleSelect: root.toggleSelect()

                        BubbleColumn {
                            width: fit
                            maxWidth: root.width - 12 - 12 - 38 - 10 - 60
                            bubble: root.bubble
                            message: root.message
                            roomId: root.roomId
                            mine: root.mine
                            read: root.read
                            compact: true
                            parentMessage: root.parentMessage
                            opensParent: root.opensParent
                            tapsAuthor: root.tapsAuthor
                            myUsername: root.myUsername
                            actions: root.actions
                            onAuthorTap: root.authorTap()
                            onOpenParent: root.openParent()
                            onReact: emoji => root.react(emoji)
                            onRetry: root.retry()
                        }
                        below: [
                            Repeater {
                                model: root.hasKeyboard ? 1 : 0

                                InlineKeyboard {
                                    objectName: "bubbleKeyboard"
                                    width: parent ? parent.width : 0
                                    message: root.message
                                    roomId: root.roomId
                                    compact: true
                                }
                            },
                            OutlinedPill {
                                objectName: "bubbleComments"
                                visible: root.hasComments
                                onTapped: root.openComments()

                                Row {
                                    spacing: 6

                                    Icon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "mode_comment"
                                        variant: "outlined"
                                        size: 15
                                        color: Theme.tokens.peerBubbleLink
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: root.commentsText()
                                        textFormat: Text.PlainText
                                        font: Theme.ts(13.5, 600)
                                        color: Theme.tokens.peerBubbleLink
                                    }
                                }
                            }
                        ]
                    }
                }
            }
        }
    }

    function commentsText() {
        const n = root.message.comments ?? 0
        return n < 1 ? S.t("Write a comment…", "نظرتان را بنویسید…")
                     : S.digits(n) + S.t(" comments", " نظر")
    }
}
