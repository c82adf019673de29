import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// A profile's bio: two lines and "more" when it does not fit them, the whole text (selectable)
// once "more" was tapped or when it fits.
//
//   Bio { width: parent.width; text: person.bio }
Item {
    id: bio

    property string text
    property bool expanded: false
    readonly property bool folded: !expanded && cut.folded

    implicitHeight: folded ? shortText.implicitHeight : whole.implicitHeight

    BioShortener {
        id: cut

        text: bio.text
        width: bio.width
        font: whole.font
        linkFont: more.font
        rightToLeft: S.isFa
        moreWord: more.text
    }
    TextEdit {
        id: whole

        visible: !bio.folded
        width: parent.width
        // Escaped: the markup only sets the line height of 1.55.
        text: "<div style=\"line-height:155%\">" + cut.wholeMarkup + "</div>"
        textFormat: TextEdit.RichText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        color: Theme.tokens.text
        selectionColor: Theme.tokens.selection
        font: Theme.ts(15)
    }
    // Measured only: its font is the link word's.
    Text {
        id: more

        visible: false
        text: S.t("more", "ادامه")
        textFormat: Text.PlainText
        font: Theme.ts(15, 600)
    }
    Text {
        id: shortText

        objectName: "bio-more"
        visible: bio.folded
        width: parent.width
        // The short form, then "… " and the link word in its own style.
        text: bio.folded ? cut.shortMarkup + "\u2026 <span style=\"color:"
                           + Theme.tokens.textSecondary + ";font-weight:600\">" + more.text + "</span>" : ""
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        lineHeight: 1.55
        color: Theme.tokens.text
        font: Theme.ts(15)

        TapHandler {
            onTapped: bio.expanded = true
        }
    }
}
