import QtQuick
import Quorel.Text

// A message, post or comment body drawn with its formatting: bold, italic, underline, strike,
// inline code and code blocks, links, mentions, hashtags and spoilers.
//
//   MessageText {
//       width: Math.min(naturalWidth, bubble.maxTextWidth)
//       body: message.body
//       sourceText: meta.tg_text; sourceEntities: meta.tg_entities   // bridged messages
//       highlightNames: [ myName.toLowerCase() ]
//   }
//
// With a bridged text and its entities (and no line limit) the bridged text is drawn instead
// of the markup. With maxLines it is a preview: one text, code fences as one line of code,
// cut with an ellipsis. A tapped mention opens the name's page, or emits mention() when
// handlesMentions is set; a hashtag goes to the nearest HashtagTap, or to its page.
FormattedTextView {
    id: root

    property string body
    /// The bridged message's own text ("tg_text"), or null.
    property var sourceText: null
    /// The bridged message's entity list ("tg_entities"), or null.
    property var sourceEntities: null
    /// Lower-case names whose mentions are the reader's own.
    property var highlightNames: []

    Accessible.role: Accessible.StaticText
    Accessible.name: TextFormat.plainText(body)

    blocks: FormattedTextModel {
        body: root.body
        sourceText: root.sourceText
        sourceEntities: root.sourceEntities
        highlightNames: root.highlightNames
        preview: root.maxLines > 0
    }
}
