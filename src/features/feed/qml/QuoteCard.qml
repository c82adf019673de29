import QtQuick
import Quorel.Features.Feed
import Quorel.Ui

// A quoted post: its room's name, up to four lines of its text and a thumbnail of its picture
// or video. A tap opens the post (or its room's profile); `tappable` false in the composer.
//
//   QuoteCard { width: parent.width; quote: meta.quote }
Rectangle {
    id: card

    property var quote
    property bool tappable: true
    readonly property var view: Feed.quote(quote)

    objectName: "quote-card"
    implicitHeight: Math.max(column.implicitHeight, view.media ? 64 : 0) + 20
    radius: 14
    color: "transparent"
    border.width: 1
    border.color: Theme.tokens.border

    Column {
        id: column

        anchors.left: parent.left
        anchors.right: thumb.visible ? thumb.left : parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 2

        Text {
            width: parent.width
            text: card.view.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.ts(14, Font.Bold)
            color: Theme.tokens.text
        }
        Text {
            width: parent.width
            visible: text !== ""
            text: card.view.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 4
            lineHeight: 1.45
            font: Theme.ts(14)
            color: Theme.tokens.text
        }
    }
    Item {
        id: thumb

        visible: card.view.media === true
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        width: 64
        height: 64

        PreviewedImage {
            anchors.fill: parent
            url: card.view.thumb
            preview: card.view.preview
            decodeFor: 64
            radius: 10
        }
        Icon {
            visible: card.view.video === true
            anchors.centerIn: parent
            name: "play_circle"
            size: 28
            color: Qt.rgba(1, 1, 1, 0.7)
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: card.tappable && card.view.tappable === true
        cursorShape: Qt.PointingHandCursor
        onClicked: Feed.openQuote(card.quote)
    }
}
