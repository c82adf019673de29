import QtQuick
import Quorel.Ui
import Quorel.Features.Business

// A rating in one line: an amber star and the average when there are ratings, then the count
// in brackets ("(5 ratings)", or "(3 reviews)" without ratings). Nothing, and no width, when
// there are neither.
//
//   RatingLine { rating: 4.25; ratings: 5; reviews: 2; size: 12.5 }
Item {
    id: line

    property real rating: 0
    property int ratings: 0
    property int reviews: 0
    property real size: 14
    readonly property bool shown: Business.ratingLineShown(ratings, reviews)

    visible: shown
    implicitWidth: shown ? row.implicitWidth : 0
    implicitHeight: shown ? row.implicitHeight : 0

    Row {
        id: row

        Icon {
            objectName: "ratingStar"
            anchors.verticalCenter: parent.verticalCenter
            visible: line.ratings > 0
            name: "star"
            size: line.size + 5
            color: "#F5A524"
        }
        Item {
            visible: line.ratings > 0
            width: 3
            height: 1
        }
        Text {
            objectName: "ratingAverage"
            anchors.verticalCenter: parent.verticalCenter
            visible: line.ratings > 0
            text: Business.ratingText(S.localeName, line.rating)
            textFormat: Text.PlainText
            font: Theme.ts(line.size, 800)
            color: Theme.tokens.textHeading
        }
        Item {
            visible: line.ratings > 0
            width: 4
            height: 1
        }
        Text {
            objectName: "ratingCount"
            anchors.verticalCenter: parent.verticalCenter
            text: Business.ratingCountText(S.localeName, line.ratings, line.reviews)
            textFormat: Text.PlainText
            font: Theme.ts(line.size)
            color: Theme.tokens.textSecondary
        }
    }
}
