import QtQuick
import Quorel.Features.Feed
import Quorel.Text
import Quorel.Ui

// A post's text with the app's markup, links in the accent colour: 15 px in a card, 16 in the
// comments sheet's post block, 17 on the post page. A tapped mention opens the person's
// profile, else the name's page as the text kit opens it.
//
//   PostBody { width: parent.width; card: cardModel; size: 15 }
MessageText {
    id: text

    required property PostCardModel card

    objectName: "post-body"
    body: card.body
    color: Theme.tokens.text
    linkColor: Theme.tokens.accent
    handlesMentions: true
    onMention: name => card.mention(name)

    Connections {
        target: text.card

        function onMentionUnresolved(name) {
            TextActions.openMention(text, name)
        }
    }
}
