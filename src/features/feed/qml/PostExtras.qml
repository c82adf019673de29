import QtQuick
import Quorel.Features.Feed
import Quorel.Features.Places
import Quorel.Features.Polls
import Quorel.Ui

// What follows a post's text, each with `gap` above it: its media, its poll, its place and the
// post it quotes. Attachments that are all files draw nothing but keep the gap.
//
//   PostExtras { width: parent.width; card: cardModel; gap: 8 }
Column {
    id: extras

    required property PostCardModel card
    property real gap: 8
    readonly property var parts: card.extras

    component Gap: Item {
        width: 1
        height: extras.gap
    }
    // Under an extra with its own taps: the card beneath does not take them too.
    component Guard: MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
    }

    Gap {
        visible: extras.parts.media === true
    }
    PostMedia {
        width: extras.width
        card: extras.card
    }
    Gap {
        visible: (extras.parts.poll ?? 0) > 0
    }
    Loader {
        active: (extras.parts.poll ?? 0) > 0
        visible: active
        width: extras.width
        sourceComponent: Item {
            implicitHeight: poll.implicitHeight

            Guard {}
            PollCard {
                id: poll

                objectName: "post-poll"
                width: parent.width
                pollId: extras.parts.poll
                inPost: true
            }
        }
    }
    Gap {
        visible: !!extras.parts.place
    }
    Loader {
        active: !!extras.parts.place
        visible: active
        width: extras.width
        sourceComponent: Item {
            implicitHeight: 200

            Guard {}
            LocationCard {
                objectName: "post-place"
                width: parent.width
                height: 200
                lat: extras.parts.place.lat
                lng: extras.parts.place.lng
                label: extras.card.body
            }
        }
    }
    Gap {
        visible: !!extras.parts.quote
    }
    Loader {
        active: !!extras.parts.quote
        visible: active
        width: extras.width
        sourceComponent: QuoteCard {
            quote: extras.parts.quote
        }
    }
}
