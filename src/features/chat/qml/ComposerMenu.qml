import QtQuick
import Quorel.Kit
import Quorel.Features.Chat

// The composer field's format menu: while text is selected, the field's text menu gets the six
// marks (bold, italic, underline, strikethrough, monospace, spoiler) and "Link" after its own
// entries. A mark wraps the selection and keeps the same text selected; "Link" asks for an
// address first.
//
//   KitTextField { id: field; textMenu.moreGroups: composerMenu.groups }
//   ComposerMenu { id: composerMenu; field: field }
QtObject {
    id: menu

    /// The composer's text field.
    property TextEdit field

    /// The format entries' groups for the field's current selection: the marks, then the link.
    /// The selection is taken now: the field loses it when the menu takes the focus.
    function groups() {
        if (!field)
            return [];
        const start = field.selectionStart;
        const end = field.selectionEnd;
        const marks = [];
        const links = [];
        for (const e of FormatMenu.entries(field.text, start, end)) {
            const entry = { label: e.label, icon: e.icon, id: "format-" + e.key };
            if (e.key === "link") {
                entry.onTap = () => menu.link(start, end);
                links.push(entry);
            } else {
                entry.onTap = () => menu.wrap(start, end, e.mark, e.mark);
                marks.push(entry);
            }
        }
        return [marks, links];
    }

    /// Wraps the text from `start` to `end` between `before` and `after`.
    function wrap(start, end, before, after) {
        apply(field, FormatMenu.wrap(field.text, start, end, before, after));
    }

    // Text and selection change together.
    function apply(target, w) {
        if (w.text === undefined)
            return;
        target.text = w.text;
        target.forceActiveFocus();
        target.select(w.start, w.end);
    }

    /// Asks for an address and makes the text from `start` to `end` the link's label.
    function link(start, end) {
        const target = field;
        Nav.promptText(target, FormatMenu.label("link"), {
            hint: FormatMenu.label("url"),
            initial: "https://",
            confirmText: FormatMenu.label("ok"),
            leftToRight: true,
            submitOnEnter: true
        }).then(answer => {
            const address = FormatMenu.linkAddress(answer);
            if (address === "" || !target)
                return;
            menu.apply(target, FormatMenu.wrap(target.text, start, end, "[", FormatMenu.linkAfter(address)));
        });
    }
}
