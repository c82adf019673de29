import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// The head of a message that answers a story: a band tinted with the bubble's accent, a
// 3-pixel accent bar on its leading edge, the story's still (or a tinted block) with a play
// icon for a video story, "Story" and the caption on one line. No tap.
//
//   StoryRefCard { story: meta.story; ownColours: bubble.ownColours }
Item {
    id: card

    property var story: ({})
    property bool ownColours: false
    readonly property var ref: Attachments.story(story ?? {})
    readonly property color accent: ownColours ? Theme.tokens.ownBubbleLink : Theme.tokens.peerBubbleLink
    readonly property color textColour: ownColours ? Theme.tokens.ownBubbleText : Theme.tokens.peerBubbleText
    readonly property real natural: 3 + 8 + 34 + 8 + Math.max(title.implicitWidth, caption.visible ? caption.implicitWidth : 0) + 10

    objectName: "storyRefCard"
    implicitWidth: natural
    implicitHeight: band.height + 6

    Rectangle {
        id: band

        width: parent.width
        height: 48 + 12
        radius: 8
        color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.12)

        // The accent bar on the leading edge.
        Rectangle {
            x: card.LayoutMirroring.enabled ? parent.width - width : 0
            width: 3
            height: parent.height
            radius: 1.5
            color: card.accent
        }
    }
    Item {
        id: thumb

        x: card.LayoutMirroring.enabled ? card.width - 11 - width : 11
        y: 6
        width: 34
        height: 48

        Rectangle {
            anchors.fill: parent
            visible: card.ref.thumb === ""
            radius: 5
            color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.3)
        }
        Image {
            objectName: "storyThumb"
            anchors.fill: parent
            visible: card.ref.thumb !== ""
            source: Pictures.preview(card.ref.thumb)
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        Icon {
            anchors.centerIn: parent
            visible: card.ref.video
            name: "play_arrow"
            size: 18
            color: "white"
        }
    }
    Column {
        anchors.verticalCenter: band.verticalCenter
        x: card.LayoutMirroring.enabled ? thumb.x - 8 - width : thumb.x + thumb.width + 8
        width: Math.max(0, card.width - 11 - 34 - 8 - 8)

        Text {
            id: title

            width: Math.min(implicitWidth, parent.width)
            x: card.LayoutMirroring.enabled ? parent.width - width : 0
            text: S.t("Story", "استوری")
            textFormat: Text.PlainText
            font: Theme.ts(13, 700)
            color: card.accent
        }
        Text {
            id: caption

            objectName: "storyCaption"
            visible: card.ref.caption !== ""
            width: Math.min(implicitWidth, parent.width)
            x: card.LayoutMirroring.enabled ? parent.width - width : 0
            text: card.ref.caption
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Theme.ts(12)
            color: card.textColour
        }
    }
}
