import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// The card "What are you into?" at the top of For you, until the user answered or declined it
// once on this installation; it then takes no space. Either answer marks the question asked;
// Continue also saves the chosen keys (a failure shows a toast, the card stays gone).
Item {
    id: card

    readonly property bool shown: !Topics.asked

    objectName: "interests-card"
    visible: shown
    implicitWidth: 400
    implicitHeight: shown ? frame.height + 10 + 6 : 0

    Rectangle {
        id: frame

        x: 12
        y: 10
        width: parent.width - 24
        height: chooser.implicitHeight
        radius: 16
        color: Theme.tokens.popup(Theme.tokens.card)
        border.width: 1
        border.color: Qt.alpha(Theme.tokens.separator, 0.6)

        InterestsChooser {
            id: chooser

            width: parent.width
            initial: Topics.interests
            inCard: true
            onAnswered: keys => Topics.answerCard(keys)
        }
    }
}
