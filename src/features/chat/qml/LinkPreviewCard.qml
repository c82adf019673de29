pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Window
import Quorel.Ui
import Quorel.Text
import Quorel.Features.Chat

// The preview of a link sent with a message: the site's name, the title and the description,
// with the picture as a small square beside them or, when it is big, across the card under
// them. At most 360 wide; a tap opens the address.
//
//   LinkPreviewCard { width: Math.min(natural, column.width); link: meta.link; ownColours: own }
Item {
    id: card

    /// The meta's `link` object.
    property var link: ({})
    /// In the user's own bubble: the own bubbles' colours.
    property bool ownColours: false
    readonly property var c: LinkPreviews.card(link, S.localeName)
    readonly property color accent: ownColours ? Theme.tokens.ownBubbleLink : Theme.tokens.peerBubbleLink
    readonly property color textColour: ownColours ? Theme.tokens.ownBubbleText : Theme.tokens.peerBubbleText
    readonly property bool mirrored: LayoutMirroring.enabled
    readonly property bool smallPicture: c.image !== "" && !c.big && !((smallSection.item as RoundImage)?.failed ?? false)
    readonly property real insets: 9 + 8
    /// Its own width: the widest text line (and the square) within 360; a big picture takes 360.
    readonly property real natural: {
        if (c.big)
            return 360
        const texts = Math.max(siteText.implicitWidth, titleText.implicitWidth, descriptionText.implicitWidth)
        return Math.min(360, Math.ceil(texts + insets + (smallPicture ? 56 + 8 : 0)))
    }

    // A text in its own reading direction, whatever the layout's mirroring.
    function align(rtl) { return rtl !== mirrored ? Text.AlignRight : Text.AlignLeft }

    objectName: "linkPreviewCard"
    implicitHeight: frame.height + 6 + 2

    Rectangle {
        id: frame

        y: 6
        width: card.width
        height: content.height + 6 + 8
        radius: 8
        color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.1)
        clip: true

        // The bar on the start side.
        Rectangle {
            x: card.mirrored ? parent.width - width : 0
            width: 3
            height: parent.height
            color: card.accent
        }

        Column {
            id: content

            x: card.mirrored ? 8 : 9
            y: 6
            width: parent.width - card.insets
            spacing: 0

            Row {
                width: parent.width
                spacing: 8

                Column {
                    id: texts

                    width: parent.width - (card.smallPicture ? 56 + 8 : 0)

                    Text {
                        id: siteText

                        objectName: "linkSite"
                        visible: text !== ""
                        width: parent.width
                        text: card.c.siteName
                        textFormat: Text.PlainText
                        horizontalAlignment: card.align(card.c.siteRtl)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.ts(13, 600)
                        color: card.accent
                    }
                    Text {
                        id: titleText

                        objectName: "linkTitle"
                        visible: text !== ""
                        width: parent.width
                        text: card.c.title
                        textFormat: Text.PlainText
                        horizontalAlignment: card.align(card.c.titleRtl)
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: 2
                        lineHeight: 1.35
                        font: Theme.ts(14, 600)
                        color: card.textColour
                    }
                    Text {
                        id: descriptionText

                        objectName: "linkDescription"
                        visible: text !== ""
                        width: parent.width
                        text: card.c.description
                        textFormat: Text.PlainText
                        horizontalAlignment: card.align(card.c.descriptionRtl)
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: card.c.descriptionLines
                        lineHeight: 1.4
                        font: Theme.ts(13)
                        color: Qt.rgba(card.textColour.r, card.textColour.g, card.textColour.b, 0.85 * card.textColour.a)
                    }
                }
                // The pictures are made only for a card that has one.
                Item {
                    objectName: "linkSmallPicture"
                    visible: card.smallPicture
                    width: 56
                    height: 56

                    BubbleSection {
                        id: smallSection

                        when: card.c.image !== "" && !card.c.big

                        RoundImage {
                            width: 56
                            height: 56
                            radius: 6
                            source: Pictures.sizedNetImage(card.c.image, 56, Screen.devicePixelRatio)
                        }
                    }
                }
            }
            // The big picture under the texts; one that fails takes no room.
            Item {
                objectName: "linkBigPicture"
                visible: card.c.big && !((bigSection.item as RoundImage)?.failed ?? false)
                width: parent.width
                height: visible ? LinkPreviews.bigHeight(card.c.ratio, width) + 6 : 0

                BubbleSection {
                    id: bigSection

                    when: card.c.big

                    RoundImage {
                        y: 6
                        width: parent.width
                        height: parent.height - 6
                        radius: 6
                        source: Pictures.sizedNetImage(card.c.image, card.width, Screen.devicePixelRatio)
                    }
                }
            }
        }
    }
    MouseArea {
        anchors.fill: frame
        enabled: card.c.url !== ""
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: TextActions.openLink(card.c.url)
    }
}
