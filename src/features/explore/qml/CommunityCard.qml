import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// A community's card above its posts: the avatar with Join / Joined at the other end, the name
// with its badge, "@" and the handle (read left to right), the description and the statistics
// line.
//
//   CommunityCard { width: parent.width; community: page.model }
Column {
    id: card

    property CommunityPageModel community: null
    readonly property real inner: width - 36

    topPadding: 16
    bottomPadding: 8

    Item {
        x: 18
        width: card.inner
        height: 64

        Avatar {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            size: 64
            name: card.community ? card.community.name : ""
            imageUrl: card.community ? card.community.avatarUrl : ""
            seed: card.community ? card.community.roomId : 0
        }
        FollowButton {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            roomId: card.community ? card.community.roomId : 0
            following: card.community !== null && card.community.member
            busy: card.community !== null && card.community.joinBusy
            community: true
            onFollow: if (card.community) card.community.join()
            onChanged: if (card.community) card.community.reload()
        }
    }
    Item {
        width: 1
        height: 10
    }
    Row {
        x: 18
        width: card.inner
        spacing: 4

        Text {
            id: name

            objectName: "communityName"
            width: Math.min(implicitWidth, card.inner - (badge.visible ? 22 : 0))
            text: card.community ? card.community.name : ""
            textFormat: Text.PlainText
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            color: Theme.tokens.textHeading
            font: Theme.ts(20, 800)
        }
        VerifiedBadge {
            id: badge

            anchors.verticalCenter: name.verticalCenter
            visible: card.community !== null && card.community.verified !== ""
            verified: card.community ? card.community.verified : ""
            size: 18
        }
    }
    Text {
        objectName: "communityUsername"
        x: 18
        width: card.inner
        visible: card.community !== null && card.community.username !== ""
        text: card.community ? "@" + card.community.username : ""
        textFormat: Text.PlainText
        // At the start of the line in both languages, read left to right.
        horizontalAlignment: Text.AlignLeft
        color: Theme.tokens.textSecondary
        font: Theme.ts(14.5)
    }
    Text {
        objectName: "communityDescription"
        x: 18
        width: card.inner
        visible: text !== ""
        topPadding: 8
        text: card.community ? card.community.description : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.55
        color: Theme.tokens.text
        font: Theme.ts(14.5)
    }
    Text {
        objectName: "communityStats"
        x: 18
        width: card.inner
        topPadding: 8
        // The line starts with a count ("1.5K"): a right-to-left mark keeps Persian reading
        // from the right.
        text: card.community ? (S.rtl ? "\u200f" : "") + card.community.stats : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.tokens.textSecondary
        font: Theme.ts(14)
    }
}
