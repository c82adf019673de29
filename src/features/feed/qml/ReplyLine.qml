import QtQuick
import Quorel.Features.Feed
import Quorel.Ui

// The line above a reply's text: "Replying to " and the name, or "This post is no longer
// available"; a tap opens the answered post unless it was deleted.
//
//   ReplyLine { width: parent.width; card: cardModel }
Item {
    id: line

    required property PostCardModel card
    readonly property var parts: card.replyLine

    visible: parts.text !== undefined
    implicitHeight: visible ? label.implicitHeight + 2 : 0

    Text {
        id: label

        objectName: "reply-line"
        anchors.left: parent.left
        y: 2
        width: Math.min(implicitWidth, parent.width)
        text: line.parts.text ?? ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: Theme.ts(13.5)
        color: Theme.tokens.textSecondary

        MouseArea {
            anchors.fill: parent
            enabled: line.parts.tappable === true
            cursorShape: Qt.PointingHandCursor
            onClicked: line.card.openReplied()
        }
    }
}
