pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Chat
import Quorel.Features.Feed
import Quorel.Features.Places
import Quorel.Features.Polls
import Quorel.Ui
import Quorel.Text

// The column inside a message's frame, top to bottom, only the sections its bubble lists:
// sender name, via-bot line, story, application, forwarded line, quote, reply preview, album,
// attachments, local files, the body, link preview, spacer, reactions and footer, failure line.
// As wide as its widest section, at most maxWidth; every section starts at the reading side.
// Only the body and the attachments join the chat's text selection.
//
//   BubbleColumn { width: fit; bubble: model.bubble; message: model; maxWidth: 480 }
Column {
    id: column

    /// What the row's bubble draws (the model's bubble role).
    property var bubble
    /// The row's fields (seq, body, createdAt, state, starred, pinnedAt, editedAt, deleted, ...).
    property var message: ({})
    property double roomId
    property bool mine: false
    property bool read: false
    property bool compact: false
    /// The answered message as the window gives it ({} when it is not loaded).
    property var parentMessage: ({})
    property bool opensParent: false
    property bool tapsAuthor: false
    property string myUsername
    /// Forward sources (BubbleActions), or null.
    property var actions: null
    property real maxWidth: 400

    readonly property var b: bubble ?? ({})
    readonly property var sections: b.sections ?? []
    readonly property var meta: b.meta ?? ({})
    readonly property bool own: !!b.ownColours
    readonly property color textColour: own ? Theme.tokens.ownBubbleText : Theme.tokens.peerBubbleText
    readonly property color accentColour: own ? Theme.tokens.ownBubbleLink : Theme.tokens.peerBubbleLink
    readonly property string deletedText: S.t("This message was deleted", "این پیام حذف شده است")
    // Stand-ins for the views still to come are this wide.
    readonly property real standInWidth: 240
    // The widest section's own width.
    readonly property real natural: widest.value

    signal authorTap
    signal openParent
    signal react(string emoji)
    signal retry

    function has(section) { return sections.indexOf(section) >= 0 }
    // The body's case when the body is shown, else "".
    readonly property string shownBody: has("body") ? (b.body ?? "") : ""
    // The x of a section `w` wide at the start of the reading direction.
    function startX(w) { return LayoutMirroring.enabled ? width - w : 0 }

    /// The width it takes: its widest section, at most maxWidth.
    readonly property real fit: Math.min(natural, maxWidth)

    WidestChild {
        id: widest

        target: column
    }

    // 1. The sender's name.
    BubbleSection {
        when: column.has("senderName")

        Text {
            readonly property real natural: implicitWidth

            objectName: "bubbleName"
            SelectionArea.excluded: true
            width: Math.min(implicitWidth, column.width)
            x: column.startX(width)
            text: column.b.name ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(14, 600)
            lineHeight: 1.6
            color: Theme.tokens.senderName

            TapHandler {
                enabled: column.tapsAuthor
                onTapped: column.authorTap()
            }
        }
    }
    // 2.–10. The sections between the name and the body, all rare: made, in a column of
    // their own, only for a bubble that has one.
    BubbleSection {
        when: !!column.b.leadSections

        Column {
            id: leadColumn

            readonly property real natural: leadWidest.value

            width: column.width

            WidestChild {
                id: leadWidest

                target: leadColumn
            }

            // 2. The inline bot it was sent through.
            BubbleSection {
                when: column.has("viaBot")

                Item {
                    readonly property real natural: viaText.implicitWidth + 17

                    SelectionArea.excluded: true
                    width: column.width
                    height: viaText.implicitHeight + 2

                    Icon {
                        anchors.left: parent.left
                        anchors.verticalCenter: viaText.verticalCenter
                        name: "smart_toy"
                        size: 13
                        color: column.accentColour
                    }
                    Text {
                        id: viaText

                        anchors.left: parent.left
                        anchors.leftMargin: 17
                        width: Math.min(implicitWidth, parent.width - 17)
                        text: S.t("via ", "توسط ") + S.ltrIsolate("@" + ((column.meta.via_bot ?? {}).username ?? ""))
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.ts(12, 500)
                        color: column.accentColour
                    }
                }
            }
            // 3.–4. The story it answers and the application it came from.
            BubbleSection {
                when: column.has("story")

                StoryRefCard {
                    objectName: "bubbleStory"
                    SelectionArea.excluded: true
                    width: column.width
                    story: column.meta.story ?? ({})
                    ownColours: column.own
                }
            }
            BubbleSection {
                when: column.has("application")

                StandIn {
                    readonly property real natural: column.standInWidth

                    SelectionArea.excluded: true
                    width: column.width
                    compact: true
                    name: S.t("Application", "برنامه")
                }
            }
            // 5. Where it was forwarded from: tapping opens the source.
            BubbleSection {
                when: column.has("forwarded")

                Item {
                    readonly property real natural: forwardText.implicitWidth + 18

                    objectName: "bubbleForwarded"
                    SelectionArea.excluded: true
                    width: column.width
                    height: forwardText.implicitHeight + 4

                    Icon {
                        anchors.left: parent.left
                        anchors.verticalCenter: forwardText.verticalCenter
                        name: "shortcut"
                        size: 14
                        color: column.accentColour
                    }
                    Text {
                        id: forwardText

                        anchors.left: parent.left
                        anchors.leftMargin: 18
                        width: Math.min(implicitWidth, parent.width - 18)
                        text: S.t("Forwarded from ", "بازارسال از ")
                              + S.isolate((column.meta.forwarded_from ?? {}).author_name ?? "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.ts(12, 500)
                        color: column.accentColour
                    }
                    TapHandler {
                        onTapped: if (column.actions) column.actions.openForwardSource(column.meta.forwarded_from)
                    }
                }
            }
            // 6. A quoted post: its card, 6 px above the next section; a tap opens the post.
            BubbleSection {
                when: column.has("quote")

                Item {
                    readonly property real natural: column.standInWidth

                    objectName: "bubbleQuote"
                    SelectionArea.excluded: true
                    width: column.width
                    height: quoteCard.implicitHeight + 6

                    QuoteCard {
                        id: quoteCard

                        width: parent.width
                        quote: column.meta.quote
                    }
                }
            }
            // 7. The message it answers.
            BubbleSection {
                when: column.has("reply")

                Quote {
                    readonly property real natural: implicitWidth

                    objectName: "bubbleReply"
                    SelectionArea.excluded: true
                    width: Math.min(implicitWidth, column.width)
                    x: column.startX(width)
                    roomId: column.roomId
                    parentMessage: column.parentMessage
                    deletedText: column.deletedText
                    opens: column.opensParent
                    onOpenParent: column.openParent()
                }
            }
            // 8.–10. Pictures and videos together, each other attachment, the files being sent.
            BubbleSection {
                when: column.has("album")

                Item {
                    readonly property real natural: albumView.natural

                    width: column.width
                    height: albumView.implicitHeight + 2 + (column.b.bare ? 0 : 6)

                    Album {
                        id: albumView

                        objectName: "bubbleAlbum"
                        x: column.startX(width)
                        y: 2
                        width: implicitWidth
                        height: implicitHeight
                        items: column.b.album
                        roomId: column.roomId > 0 ? column.roomId : undefined
                        seq: column.message.seq
                        authorName: column.b.name ?? ""
                    }
                }
            }
            BubbleSection {
                when: column.has("attachments")

                Repeater {
                    model: column.b.attachments

                    Item {
                        id: attachmentSection

                        required property var modelData
                        readonly property real natural: attachmentView.natural

                        width: column.width
                        height: attachmentView.implicitHeight + 2 + (column.b.bare ? 0 : 6)

                        AttachmentView {
                            id: attachmentView

                            objectName: "bubbleAttachment"
                            x: column.startX(width)
                            y: 2
                            width: implicitWidth
                            height: implicitHeight
                            attachment: attachmentSection.modelData
                            ownColours: column.own
                            authorName: column.b.name ?? ""
                            roomId: column.roomId > 0 ? column.roomId : undefined
                            seq: column.message.seq
                        }
                    }
                }
            }
            BubbleSection {
                when: column.has("localFiles")

                Repeater {
                    model: column.b.localFiles

                    Item {
                        id: localItem

                        required property var modelData
                        readonly property real natural: localView.implicitWidth

                        width: column.width
                        height: localView.implicitHeight + 8

                        LocalFile {
                            id: localView

                            objectName: "bubbleLocalFile"
                            y: 2
                            x: column.startX(width)
                            width: Math.min(implicitWidth, localItem.width)
                            file: localItem.modelData
                            message: column.message
                            ownColours: column.own
                        }
                    }
                }
            }
        }
    }
    // 11. The body: the first case that applies (one of these sections holds it).
    // A text of one block: one run of text, without the view of blocks.
    BubbleSection {
        when: column.shownBody === "text" && !!column.b.oneTextBlock

        RunText {
            id: runView

            readonly property real natural: Math.ceil(runView.implicitWidth)

            objectName: "bubbleText"
            Accessible.role: Accessible.StaticText
            Accessible.name: TextFormat.plainText(runBlocks.body)
            width: column.width
            widthLimit: column.maxWidth
            source: FormattedTextModel {
                id: runBlocks

                body: column.b.bodyText ?? ""
                highlightNames: column.myUsername ? [column.myUsername] : []
            }
            rightToLeft: runBlocks.rightToLeft
            color: column.textColour
            linkColor: column.accentColour
            codeTextColor: Theme.tokens.codeText
            codeBackgroundColor: Theme.tokens.codeBackground
            dangerColor: Theme.tokens.mentionInk()
            mentionHighlightColor: Theme.tokens.mentionChip()
            fontSize: 15
        }
    }
    // The other cases (rare next to a text of one block), in a column of their own.
    BubbleSection {
        when: column.shownBody !== "" && !(column.shownBody === "text" && !!column.b.oneTextBlock)

        Column {
            id: bodyColumn

            readonly property real natural: bodyWidest.value

            width: column.width

            WidestChild {
                id: bodyWidest

                target: bodyColumn
            }

            BubbleSection {
                when: column.shownBody === "deleted"

                Text {
                    id: deletedView

                    readonly property real natural: deletedView.implicitWidth

                    width: Math.min(implicitWidth, column.width)
                    text: column.deletedText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.italic: true
                    color: column.own ? Qt.rgba(Theme.tokens.ownBubbleText.r, Theme.tokens.ownBubbleText.g,
                                                Theme.tokens.ownBubbleText.b, 0.7)
                                      : Theme.tokens.textSecondary
                }
            }
            BubbleSection {
                when: column.shownBody === "sticker"

                Item {
                    readonly property real natural: 160

                    x: column.startX(width)
                    width: 160
                    implicitHeight: 160

                    StickerImage {
                        anchors.left: parent.left
                        size: 160
                        url: (column.meta.sticker ?? {}).url ?? ""
                        mime: (column.meta.sticker ?? {}).mime ?? ""
                    }
                }
            }
            BubbleSection {
                when: column.shownBody === "bigEmoji"

                Text {
                    id: emojiView

                    readonly property real natural: emojiView.implicitWidth

                    objectName: "bigEmoji"
                    x: column.startX(width)
                    horizontalAlignment: Text.AlignLeft
                    text: column.b.bodyText ?? ""
                    textFormat: Text.PlainText
                    leftPadding: 4
                    rightPadding: 4
                    font.family: Theme.fontFamily
                    font.pixelSize: column.b.emojiSize
                    lineHeight: 1.25
                    color: Theme.tokens.text
                }
            }
            BubbleSection {
                when: column.shownBody === "text" && !column.b.oneTextBlock

                MessageText {
                    id: textView

                    readonly property real natural: textView.naturalWidth

                    objectName: "bubbleText"
                    width: column.width
                    widthLimit: column.maxWidth
                    body: column.b.bodyText ?? ""
                    color: column.textColour
                    linkColor: column.accentColour
                    size: 15
                    highlightNames: column.myUsername ? [column.myUsername] : []
                    sourceText: column.meta.tg_text ?? null
                    sourceEntities: column.meta.tg_entities ?? null
                }
            }
            BubbleSection {
                when: column.shownBody === "sealed"

                SealedText {
                    id: sealedView

                    readonly property real natural: sealedView.implicitWidth

                    objectName: "bubbleSealed"
                    width: column.width
                    room: column.roomId
                    body: column.message.body ?? ""
                    color: column.textColour
                    linkColor: column.accentColour
                }
            }
            BubbleSection {
                when: column.shownBody === "location"

                Column {
                    readonly property real natural: 280

                    width: column.width
                    spacing: 0

                    LocationCard {
                        objectName: "bubbleLocation"
                        SelectionArea.excluded: true
                        width: 280
                        height: 170
                        lat: (column.meta.location ?? {}).lat ?? 0
                        lng: (column.meta.location ?? {}).lng ?? 0
                        label: column.b.bodySealed ? "" : (column.b.bodyText ?? "")
                    }
                    Item {
                        width: 1
                        height: 4
                    }
                    MessageText {
                        visible: !column.b.bodySealed && body !== ""
                        width: parent.width
                        body: column.b.bodySealed ? "" : (column.b.bodyText ?? "")
                        color: column.textColour
                        linkColor: column.accentColour
                        size: 15
                    }
                    SealedText {
                        visible: column.b.bodySealed
                        width: parent.width
                        room: column.roomId
                        body: visible ? (column.message.body ?? "") : ""
                        color: column.textColour
                    }
                }
            }
            BubbleSection {
                when: column.shownBody === "poll"

                PollCard {
                    objectName: "bubblePoll"
                    SelectionArea.excluded: true
                    width: Math.min(natural, column.width)
                    x: column.startX(width)
                    pollId: column.meta.poll ?? 0
                    own: column.own
                }
            }
            BubbleSection {
                when: column.shownBody === "game"

                GameCard {
                    objectName: "bubbleGame"
                    x: column.startX(width)
                    width: Math.min(natural, column.width)
                    game: column.meta.game ?? ({})
                    scores: column.meta.game_scores
                    textColour: column.textColour
                }
            }
            BubbleSection {
                when: column.shownBody === "contact"

                ContactCard {
                    objectName: "bubbleContact"
                    x: column.startX(width)
                    width: Math.min(natural, column.width)
                    contact: column.meta.contact ?? ({})
                    textColour: column.textColour
                    ownColours: column.own
                }
            }
        }
    }
    // 12. The preview of the first link.
    BubbleSection {
        when: column.has("link")

        LinkPreviewCard {
            SelectionArea.excluded: true
            x: column.startX(width)
            width: Math.min(natural, column.width)
            link: column.meta.link ?? ({})
            ownColours: column.own
        }
    }
    Item {
        readonly property real natural: 0

        visible: column.has("spacer")
        width: 1
        height: 2
    }
    // 14. The reactions alone (the compact style: the time stands beside the row).
    BubbleSection {
        when: column.has("compactReactions")

        Item {
            readonly property real natural: compactChips.implicitWidth

            SelectionArea.excluded: true
            width: column.width
            height: compactChips.height + 6

            ReactionChips {
                id: compactChips

                objectName: "bubbleReactions"
                x: column.startX(width)
                y: 4
                wrapWidth: column.maxWidth
                rightToLeft: column.LayoutMirroring.enabled
                reactions: column.b.reactions
                onReact: emoji => column.react(emoji)
            }
        }
    }
    // 15. The reactions and the footer on one line; under a picture or sticker, inset.
    Item {
        id: footerLine

        readonly property real inset: column.b.bare ? 8 : 0
        readonly property real natural: (chips.item ? chips.natural + 8 : 0)
                                        + footer.implicitWidth + 2 * inset

        objectName: "bubbleFooterLine"
        SelectionArea.excluded: true
        visible: column.has("footer")
        width: column.width
        height: visible ? Math.max(chips.item ? chips.item.height : 0, footer.implicitHeight)
                          + (column.b.bare ? 6 : 0) : 0

        // The chips, made only when there are reactions (the line's own condition, not its
        // visibility, which a hidden row shares).
        BubbleSection {
            id: chips

            readonly property real natural: item ? item.implicitWidth : 0

            when: column.has("footer") && (column.b.reactions ?? []).length > 0

            ReactionChips {
                objectName: "bubbleReactions"
                anchors.left: parent.left
                anchors.leftMargin: footerLine.inset
                y: (column.b.bare ? 2 : 0) + (parent.height - (column.b.bare ? 6 : 0) - height) / 2
                wrapWidth: column.maxWidth - 2 * footerLine.inset - 8 - footer.implicitWidth
                rightToLeft: column.LayoutMirroring.enabled
                reactions: column.b.reactions
                onReact: emoji => column.react(emoji)
            }
        }
        BubbleFooter {
            id: footer

            objectName: "bubbleFooter"
            anchors.right: parent.right
            anchors.rightMargin: footerLine.inset
            y: (column.b.bare ? 2 : 0) + (parent.height - (column.b.bare ? 6 : 0) - height) / 2
            createdAt: column.message.createdAt ?? null
            deliveryState: column.message.state ?? 0
            starred: !!column.message.starred
            pinned: !!column.message.pinnedAt
            edited: !!column.message.editedAt
            deleted: !!column.message.deleted
            mine: column.own
            read: column.read
            local: !!column.b.local
        }
    }
    // 16. A failed message: tapping the line sends it again.
    BubbleSection {
        when: column.has("failure")

        Row {
            readonly property real natural: implicitWidth

            objectName: "bubbleFailure"
            SelectionArea.excluded: true
            x: column.startX(width)
            spacing: 4

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "error"
                size: 14
                color: Theme.tokens.danger
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: S.t("Not sent. Tap to retry", "ارسال نشد. برای تلاش دوباره لمس کنید")
                textFormat: Text.PlainText
                font: Theme.ts(12)
                color: Theme.tokens.danger
            }
            TapHandler {
                onTapped: column.retry()
            }
        }
    }
}
