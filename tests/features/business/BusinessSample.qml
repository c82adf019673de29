import QtQuick
import Quorel.Ui
import Quorel.Features.Business

// Rating stars and lines at the sizes lists and profiles use, and money as drawn, over the
// page background.
Rectangle {
    width: 560
    height: 300
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Column {
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 14

        Repeater {
            model: [12.5, 14]

            Row {
                id: sized

                required property real modelData

                spacing: 18

                RatingStars { objectName: "stars-" + sized.modelData; rating: 2.25; size: sized.modelData + 4 }
                RatingStars { rating: 4.5; size: sized.modelData + 4 }
                RatingLine { rating: 4.25; ratings: 5; reviews: 2; size: sized.modelData }
                RatingLine { rating: 0; ratings: 0; reviews: 3; size: sized.modelData }
                RatingLine { objectName: "nothing"; rating: 0; ratings: 0; reviews: 0; size: sized.modelData }
            }
        }
        Text {
            objectName: "negative"
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: S.t("Balance: ", "موجودی: ") + S.formatRial(-1500)
            font: Theme.ts(16, 600)
            color: Theme.tokens.textHeading
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: S.t("Revenue: ", "درآمد: ") + S.formatRial(1234568) + " · " + S.formatRial(-123456)
            font: Theme.ts(15)
            color: Theme.tokens.text
        }
    }
}
