pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// A bot's game in place of the message text: the game's picture in a 16:9 frame (when it has
// one), "🎮 " and the title, the description and, when the server added them, the best scores
// in the order it listed them. Between 200 and 360 pixels wide; the card has no actions.
//
//   GameCard { game: meta.game; scores: meta.game_scores; textColour: column.textColour }
Column {
    id: card

    /// The meta's `game` object.
    property var game: ({})
    /// The meta's `game_scores` (undefined without one).
    property var scores
    property color textColour: Theme.tokens.text
    readonly property alias model: vm
    /// Its own width: the picture takes the widest, text its own within 200..360.
    readonly property real natural: {
        if (vm.photo !== "")
            return 360
        let w = Math.max(titleText.implicitWidth, descriptionText.implicitWidth)
        for (let i = 0; i < scoreRepeater.count; ++i) {
            const line = scoreRepeater.itemAt(i)
            if (line)
                w = Math.max(w, line.implicitWidth)
        }
        return Math.min(360, Math.max(200, Math.ceil(w)))
    }

    objectName: "gameCard"

    GameCardModel {
        id: vm

        game: card.game ?? ({})
        scores: card.scores
    }

    // The picture, 6 pixels above the title; a plain surface while it loads or when it fails.
    Item {
        objectName: "gamePhoto"
        visible: vm.photo !== ""
        width: card.width
        height: visible ? Math.round(width * 9 / 16) + 6 : 0

        Rectangle {
            width: parent.width
            height: parent.height - 6
            radius: 10
            color: Theme.tokens.fill
        }
        RoundImage {
            width: parent.width
            height: parent.height - 6
            radius: 10
            source: vm.photo !== "" ? Pictures.netImage(vm.photo) : ""
        }
    }
    Text {
        id: titleText

        objectName: "gameTitle"
        width: card.width
        text: vm.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.ts(15.5, 700)
        color: card.textColour
    }
    Text {
        id: descriptionText

        objectName: "gameDescription"
        visible: text !== ""
        width: card.width
        topPadding: 2
        text: vm.description
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.ts(14)
        lineHeight: 1.45
        color: card.textColour
    }
    Column {
        objectName: "gameScores"
        visible: scoreRepeater.count > 0
        width: card.width
        topPadding: 6

        Repeater {
            id: scoreRepeater

            model: vm.scoreLines

            Text {
                required property string modelData

                objectName: "gameScore"
                width: card.width
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.ts(13)
                color: Qt.rgba(card.textColour.r, card.textColour.g, card.textColour.b, 0.85)
            }
        }
    }
}
