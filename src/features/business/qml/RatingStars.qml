pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Business

// Five stars for a rating from 0 to 5: each an empty star in the outline colour with an amber
// one over it, clipped to the share the rating fills (from the left, from the right in
// right-to-left text). One accessible name for the row, "4.3 of 5 stars".
//
//   RatingStars { rating: 3.5; size: 16 }
Row {
    id: stars

    property real rating: 0
    property real size: 16

    Accessible.role: Accessible.StaticText
    Accessible.name: Business.starsLabel(S.localeName, rating)

    Repeater {
        model: 5

        Item {
            id: star

            required property int index
            readonly property rect shown: Business.starClip(Business.starFraction(stars.rating, index),
                                                            stars.effectiveLayoutDirection === Qt.RightToLeft,
                                                            width, height)

            width: stars.size
            height: stars.size
            Accessible.ignored: true

            Icon {
                anchors.fill: parent
                name: "star"
                size: stars.size
                color: Theme.tokens.textTertiary
            }
            Item {
                objectName: "starFill"
                x: star.shown.x
                width: star.shown.width
                height: parent.height
                clip: true

                Icon {
                    x: -parent.x
                    width: star.width
                    height: star.height
                    name: "star"
                    size: stars.size
                    color: "#F5A524"
                }
            }
        }
    }
}
