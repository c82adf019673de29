import QtQuick
import Quorel.Ui
import Quorel.Text

// A quote of a bridged text: a tinted box with a bar on its start side. An expandable quote
// shows three lines until it is tapped, and a chevron that says which way it goes.
Item {
    id: box

    property FormattedTextModel blocks
    property int block
    /// The block number inside a SelectionArea row.
    property int selectionBlock: block
    property bool expandable: false
    property bool rightToLeft: false
    property color color: Theme.tokens.text
    property color quoteColor: Theme.tokens.peerBubbleLink
    property real size: 15
    property real margin: 0
    property bool handlesMentions: false
    property bool expanded: false

    signal mention(string name)

    implicitWidth: quoteText.implicitWidth + 18 + (box.expandable ? chevron.width + 4 : 0)
    implicitHeight: frame.height + 2 * margin

    Rectangle {
        id: frame

        y: box.margin
        width: box.width
        height: quoteText.height + 8
        radius: 6
        color: Qt.rgba(box.quoteColor.r, box.quoteColor.g, box.quoteColor.b, 0.08)

        Rectangle {
            anchors.left: parent.left
            width: 3
            height: parent.height
            color: box.quoteColor
        }

        MouseArea {
            anchors.fill: parent
            enabled: box.expandable
            onClicked: box.expanded = !box.expanded
        }

        RunText {
            id: quoteText

            anchors.left: parent.left
            anchors.leftMargin: 10
            y: 4
            width: frame.width - 18 - (box.expandable ? chevron.width + 4 : 0)
            source: box.blocks
            block: box.block
            selectionBlock: box.selectionBlock
            rightToLeft: box.rightToLeft
            color: box.color
            linkColor: box.quoteColor
            codeTextColor: Theme.tokens.codeText
            codeBackgroundColor: Theme.tokens.codeBackground
            dangerColor: Theme.tokens.mentionInk()
            mentionHighlightColor: Theme.tokens.mentionChip()
            fontSize: box.size
            maximumLineCount: box.expandable && !box.expanded ? 3 : 0
            customMention: box.handlesMentions
            onMentionTapped: name => box.mention(name)
        }

        Chevron {
            id: chevron

            visible: box.expandable
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.bottom: quoteText.bottom
            color: box.quoteColor
            up: box.expanded
        }
    }
}
