import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// A channel's card above its posts: the avatar with Follow / Following at the other end, the
// name with its badge, "@" and the handle (read left to right), the description, and the
// follower count beside the topic.
//
//   ChannelCard { width: parent.width; room: page.model }
Column {
    id: card

    property RoomProfileModel room: null
    readonly property real inner: width - 36

    topPadding: 16
    bottomPadding: 8

    Item {
        x: 18
        width: card.inner
        height: 72

        Avatar {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            size: 72
            name: card.room ? card.room.title : ""
            imageUrl: card.room ? card.room.avatarUrl : ""
            seed: card.room ? card.room.roomId : 0
        }
        FollowButton {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            roomId: card.room ? card.room.roomId : 0
            following: card.room !== null && card.room.following
            busy: card.room !== null && card.room.followBusy
            onFollow: if (card.room) card.room.follow()
            onChanged: if (card.room) card.room.reload()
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

            objectName: "channelName"
            width: Math.min(implicitWidth, card.inner - (badge.visible ? 22 : 0))
            text: card.room ? card.room.title : ""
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
            visible: card.room !== null && card.room.verified !== ""
            verified: card.room ? card.room.verified : ""
            size: 18
        }
    }
    Text {
        objectName: "channelUsername"
        x: 18
        width: card.inner
        visible: card.room !== null && card.room.username !== ""
        text: card.room ? "@" + card.room.username : ""
        textFormat: Text.PlainText
        // At the start of the line in both languages, read left to right.
        horizontalAlignment: Text.AlignLeft
        color: Theme.tokens.textSecondary
        font: Theme.ts(14.5)
    }
    Text {
        objectName: "channelDescription"
        x: 18
        width: card.inner
        visible: text !== ""
        topPadding: 8
        text: card.room ? card.room.description : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.55
        color: Theme.tokens.text
        font: Theme.ts(14.5)
    }
    Flow {
        x: 18
        width: card.inner
        topPadding: 8
        spacing: 14

        Row {
            spacing: 0

            Text {
                objectName: "channelFollowers"
                text: S.compactCount(card.room ? card.room.followers : 0)
                textFormat: Text.PlainText
                color: Theme.tokens.text
                font: Theme.ts(14, 700)
            }
            Text {
                text: " " + S.t("Followers", "دنبال‌کننده")
                textFormat: Text.PlainText
                color: Theme.tokens.textSecondary
                font: Theme.ts(14)
            }
        }
        Text {
            objectName: "channelTopic"
            visible: text !== ""
            text: card.room ? card.room.topic : ""
            textFormat: Text.PlainText
            color: Theme.tokens.accent
            font: Theme.ts(14)
        }
    }
}
