import QtQuick
import Quorel.Features.Feed
import Quorel.Features.Places
import Quorel.Features.Polls

// What follows a post's text, each with `gap` above it: its media, its poll, its place and the
// post it quotes. Attachments that are all files draw nothing but keep the gap.
//
//   PostExtras { width: parent.width; card: cardModel; gap: 8 }
Column {
    id: extras

    required property PostCardModel card
    property real gap: 8
    readonly property var parts: card.extras

    Item {
        visible: extras.parts.media === true
        width: 1
        height: extras.gap
    }
    PostMedia {
        width: extras.width
        card: extras.card
    }
    Item {
        visible: (extras.parts.poll ?? 0) > 0
        width: 1
        height: extras.gap
    }
    // The extras' loaders give each its values when it is made: a card makes only those it has.
    Loader {
        active: (extras.parts.poll ?? 0) > 0
        visible: active
        width: extras.width
        sourceComponent: Item {
            property alias pollId: poll.pollId

            implicitHeight: poll.implicitHeight

            // Beneath the extra's own taps: the card under it does not take them too.
            MouseArea {
                anchors.fill: parent
            }
            PollCard {
                id: poll

                objectName: "post-poll"
                width: parent.width
                inPost: true
            }
        }
        onLoaded: item.pollId = Qt.binding(() => extras.parts.poll ?? 0)
    }
    Item {
        visible: !!extras.parts.place
        width: 1
        height: extras.gap
    }
    Loader {
        active: !!extras.parts.place
        visible: active
        width: extras.width
        sourceComponent: Item {
            property alias lat: place.lat
            property alias lng: place.lng
            property alias label: place.label

            implicitHeight: 200

            MouseArea {
                anchors.fill: parent
            }
            LocationCard {
                id: place

                objectName: "post-place"
                width: parent.width
                height: 200
            }
        }
        onLoaded: {
            item.lat = Qt.binding(() => extras.parts.place ? extras.parts.place.lat : 0)
            item.lng = Qt.binding(() => extras.parts.place ? extras.parts.place.lng : 0)
            item.label = Qt.binding(() => extras.card.body)
        }
    }
    Item {
        visible: !!extras.parts.quote
        width: 1
        height: extras.gap
    }
    Loader {
        active: !!extras.parts.quote
        visible: active
        width: extras.width
        sourceComponent: QuoteCard {}
        onLoaded: item.quote = Qt.binding(() => extras.parts.quote)
    }
}
