import QtQuick
import Quorel.Text

// A text bridged from another network, drawn from its own entity list (bold, italic,
// underline, strike, spoilers, code and code blocks, links, e-mail addresses, phone numbers,
// mentions, hashtags and quotes). A tap on any hidden spoiler shows them all.
//
//   EntityText { width: parent.width; text: meta.tg_text; entities: meta.tg_entities }
FormattedTextView {
    id: root

    property string text
    property var entities: null
    /// Lower-case names that are the reader's own.
    property var ownNames: []

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    blocks: FormattedTextModel {
        body: root.text
        sourceText: root.text
        sourceEntities: root.entities
        highlightNames: root.ownNames
    }
}
