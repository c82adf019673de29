import QtQuick
import Quorel.Ui
import Quorel.Text

// The blocks of a FormattedTextModel stacked: runs of text, code blocks and quotes. The base
// of MessageText and EntityText; every colour comes from the theme unless given.
Column {
    id: view

    required property FormattedTextModel blocks
    property color color: Theme.tokens.text
    /// Links, mentions, hashtags and quote bars.
    property color linkColor: Theme.tokens.peerBubbleLink
    property real size: 15
    /// 0: every line; otherwise a preview of at most that many lines.
    property int maxLines: 0
    /// The widest the view will be given (0: unknown): texts are measured at that width, and a
    /// text that is then given it, or any width down to its widest line, is laid out only once.
    property real widthLimit: 0
    /// Mentions emit mention() instead of opening the name's page.
    property bool handlesMentions: false
    /// Inside a SelectionArea row: the block number of the first block (a second text of the
    /// same row starts after the first one's blocks).
    property int selectionFirstBlock: 0

    signal mention(string name)

    /// The width the widest block wants (text unwrapped); a bubble sizes itself with it:
    /// `width: Math.min(text.naturalWidth, maxWidth)`.
    readonly property real naturalWidth: {
        let widest = 0;
        for (let i = 0; i < blockRepeater.count; ++i) {
            const block = blockRepeater.itemAt(i);
            if (block)
                widest = Math.max(widest, block.implicitWidth);
        }
        return Math.ceil(widest);
    }

    Repeater {
        id: blockRepeater

        model: view.blocks

        delegate: TextBlock {}
    }
}
