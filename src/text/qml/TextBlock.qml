import QtQuick
import Quorel.Ui
import Quorel.Text

// One block of a FormattedTextView (its delegate): runs of text, a code block or a quote.
// The block's item reaches this slot through its parent, and the view through the slot.
Loader {
    id: slot

    required property int index
    required property int kind
    required property string code
    required property string language
    required property bool rightToLeft
    /// The FormattedTextView this block is shown in (the delegate's parent).
    readonly property var view: parent
    // Blocks of a bridged text stand 3 pixels apart from what surrounds them.
    readonly property real blockMargin: view && view.blocks.bridged ? 3 : 0

    width: view ? view.width : 0
    active: view !== null
    sourceComponent: kind === 0 ? textBlock : kind === 1 ? codeBlock : quoteBlock

    Component {
        id: textBlock

        RunText {
            readonly property var slot: parent

            source: slot.view.blocks
            block: slot.index
            selectionBlock: slot.view.selectionFirstBlock + slot.index
            width: slot.width
            rightToLeft: slot.rightToLeft
            color: slot.view.color
            linkColor: slot.view.linkColor
            codeTextColor: Theme.tokens.codeText
            codeBackgroundColor: Theme.tokens.codeBackground
            dangerColor: Theme.tokens.mentionInk()
            mentionHighlightColor: Theme.tokens.mentionChip()
            fontSize: slot.view.size
            widthLimit: slot.view.widthLimit
            maximumLineCount: slot.view.maxLines
            customMention: slot.view.handlesMentions
            onMentionTapped: name => slot.view.mention(name)
        }
    }

    Component {
        id: codeBlock

        CodeBlock {
            readonly property var slot: parent

            width: slot.width
            code: slot.code
            language: slot.language
            size: slot.view.size
            margin: 4 + slot.blockMargin
        }
    }

    Component {
        id: quoteBlock

        QuoteBox {
            readonly property var slot: parent

            width: slot.width
            blocks: slot.view.blocks
            block: slot.index
            selectionBlock: slot.view.selectionFirstBlock + slot.index
            expandable: slot.kind === 3
            rightToLeft: slot.rightToLeft
            color: slot.view.color
            quoteColor: slot.view.linkColor
            size: slot.view.size
            margin: slot.blockMargin
            handlesMentions: slot.view.handlesMentions
            onMention: name => slot.view.mention(name)
        }
    }
}
