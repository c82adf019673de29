pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Rooms

// The room peek over the whole window: the window blurred and dimmed behind, in the middle a
// card with the room's last messages and, under it, the room's menu entries. The card closes
// the layer with true (open the room), an entry with its key, a tap outside with nothing.
//
//   showRoomPeek (C++) pushes it as an overlay with { roomId, options }.
Item {
    id: peek

    property int roomId: 0
    /// The menu entries: maps of label, icon, danger, key.
    property var options: []
    /// 0 → 1 as the layer comes in.
    property real shown: 0

    objectName: "roomPeek"

    // The page layer of the window's navigator, which the blur copies.
    function pagesBehind() {
        for (let p = peek.parent; p; p = p.parent) {
            const kids = p.children;
            for (let i = 0; i < kids.length; ++i) {
                if (kids[i].objectName === "pageLayer")
                    return kids[i];
            }
        }
        return null;
    }

    RoomPeekModel {
        id: vm

        roomId: peek.roomId
    }

    NumberAnimation {
        id: comeIn

        target: peek
        property: "shown"
        from: 0
        to: 1
        duration: 180
        easing.type: Easing.OutCubic
    }
    Component.onCompleted: comeIn.start()

    Blur {
        anchors.fill: parent
        source: peek.pagesBehind()
        sigma: 14 * peek.shown
        visible: sigma > 0.5
    }
    Rectangle {
        objectName: "peekBarrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.25)

        TapHandler {
            onTapped: Nav.close(peek)
        }
    }

    Column {
        id: content

        anchors.centerIn: parent
        width: Math.min(480, peek.width - 32)
        spacing: 10
        opacity: peek.shown
        scale: 0.92 + 0.08 * peek.shown

        // The preview card: header, divider and the messages.
        Rectangle {
            id: card

            objectName: "peekCard"
            width: parent.width
            height: Math.round(peek.height * 0.46)
            radius: 18
            color: Theme.tokens.card
            clip: true

            // Grabbed at the press: the barrier below never sees a tap on the card.
            TapHandler {
                gesturePolicy: TapHandler.WithinBounds
                onTapped: Nav.close(peek, true)
            }

            Row {
                id: head

                x: 14
                y: 10
                width: parent.width - 28
                height: 36
                spacing: 10

                RoomAvatar {
                    size: 36
                    kind: vm.kind
                    name: vm.name
                    imageUrl: vm.avatarUrl
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: head.width - 46
                    text: vm.name
                    textFormat: Text.PlainText
                    font.pixelSize: 16
                    font.bold: true
                    color: Theme.tokens.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                }
            }
            Rectangle {
                id: divider

                anchors.top: head.bottom
                anchors.topMargin: 10
                width: parent.width
                height: 1
                color: Theme.tokens.divider
            }
            Item {
                id: area

                anchors.top: divider.bottom
                anchors.bottom: parent.bottom
                width: parent.width

                BusyIndicator {
                    objectName: "peekLoading"
                    anchors.centerIn: parent
                    running: vm.loading
                    visible: vm.loading
                }
                Text {
                    objectName: "peekEmpty"
                    anchors.centerIn: parent
                    visible: vm.empty
                    text: S.t("No messages", "بدون پیام")
                    font.pixelSize: 14
                    color: Theme.tokens.textSecondary
                }
                // A locked chat shows none of its messages until its code opened it.
                Column {
                    objectName: "peekLocked"
                    anchors.centerIn: parent
                    visible: vm.locked
                    spacing: 8

                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "lock"
                        size: 28
                        color: Theme.tokens.textSecondary
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: S.t("Locked chat", "گفتگوی قفل‌شده")
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: Theme.tokens.textSecondary
                    }
                }
                ListView {
                    objectName: "peekMessages"
                    anchors.fill: parent
                    anchors.margins: 10
                    clip: true
                    interactive: false
                    spacing: 6
                    verticalLayoutDirection: ListView.BottomToTop
                    model: vm

                    delegate: Item {
                        id: line

                        required property bool own
                        required property bool sticker
                        required property string stickerUrl
                        required property string stickerMime
                        required property string text
                        required property string author

                        width: ListView.view ? ListView.view.width : 300
                        height: line.sticker ? 72 : bubble.height

                        StickerImage {
                            visible: line.sticker
                            anchors.left: line.own ? undefined : parent.left
                            anchors.right: line.own ? parent.right : undefined
                            size: 72
                            url: line.sticker ? line.stickerUrl : ""
                            mime: line.stickerMime
                        }
                        Rectangle {
                            id: bubble

                            visible: !line.sticker
                            anchors.left: line.own ? undefined : parent.left
                            anchors.right: line.own ? parent.right : undefined
                            width: Math.min(300, Math.max(authorLine.implicitWidth, bodyText.implicitWidth) + 24, line.width)
                            height: words.height + 14
                            radius: 14
                            color: line.own ? Theme.tokens.ownBubble : Theme.tokens.peerBubble

                            Column {
                                id: words

                                x: 12
                                y: 7
                                width: bubble.width - 24
                                spacing: 2

                                Text {
                                    id: authorLine

                                    visible: !line.own && line.author !== ""
                                    width: parent.width
                                    text: line.author
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    font.weight: Font.DemiBold
                                    color: Theme.tokens.senderName
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignLeft
                                }
                                Text {
                                    id: bodyText

                                    width: parent.width
                                    text: line.text
                                    textFormat: Text.PlainText
                                    font: Theme.ts(14.5, 400)
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 6
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignLeft
                                    color: line.own ? Theme.tokens.ownBubbleText : Theme.tokens.peerBubbleText
                                }
                            }
                        }
                    }
                }
            }
        }

        // The entries, as high as they need.
        Rectangle {
            objectName: "peekEntries"
            width: parent.width
            height: entries.height
            radius: 14
            color: Theme.tokens.card
            clip: true

            Column {
                id: entries

                width: parent.width

                Repeater {
                    model: peek.options

                    delegate: Item {
                        id: entry

                        required property var modelData
                        readonly property color tint: entry.modelData.danger ? Theme.tokens.danger : Theme.tokens.text

                        objectName: "peekEntry:" + entry.modelData.key
                        width: entries.width
                        height: 40

                        Rectangle {
                            anchors.fill: parent
                            color: hover.hovered ? Theme.tokens.hover : "transparent"
                        }
                        Icon {
                            id: glyph

                            anchors.left: parent.left
                            anchors.leftMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            name: entry.modelData.icon
                            size: 21
                            color: entry.tint
                        }
                        Text {
                            anchors.left: glyph.right
                            anchors.leftMargin: 16
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.label
                            textFormat: Text.PlainText
                            font: Theme.ts(14.55, 400)
                            color: entry.tint
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                        }
                        HoverHandler {
                            id: hover
                        }
                        TapHandler {
                            gesturePolicy: TapHandler.WithinBounds
                            onTapped: Nav.close(peek, entry.modelData.key)
                        }
                    }
                }
            }
        }
    }
}
