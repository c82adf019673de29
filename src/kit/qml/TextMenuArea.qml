import QtQuick
import Quorel.Ui
import Quorel.Kit

// The kit's text menu for a field: a right click opens the menu card with the entries that
// apply (cut, copy, paste, select all). Place it over the field: `TextMenuArea { field: f }`.
MouseArea {
    id: area

    property Item field
    /// Groups of entries after the field's own (a function giving a list of groups), such as
    /// the composer's format entries.
    property var moreGroups: null

    acceptedButtons: Qt.RightButton
    cursorShape: Qt.IBeamCursor

    function entry(type, id, action) {
        return { label: Nav.textMenuLabel(type), icon: Nav.textMenuIcon(type), id: id, onTap: action };
    }

    onPressed: mouse => {
        if (!field)
            return;
        field.forceActiveFocus();
        const entries = [];
        const selected = field.selectedText.length > 0;
        const editable = !field.readOnly;
        // A hidden text (a password) is never taken out of its field.
        const hidden = field.echoMode !== undefined && field.echoMode !== TextInput.Normal;
        if (selected && editable && !hidden)
            entries.push(entry(0, "cut", () => field.cut()));
        if (selected && !hidden)
            entries.push(entry(1, "copy", () => field.copy()));
        if (editable && field.canPaste)
            entries.push(entry(2, "paste", () => field.paste()));
        if (field.text.length > 0)
            entries.push(entry(3, "selectAll", () => field.selectAll()));
        const groups = [entries];
        if (moreGroups)
            groups.push(...moreGroups());
        if (groups.every(group => group.length === 0))
            return;
        const p = mapToItem(null, mouse.x, mouse.y);
        Nav.showTextMenu(field, Qt.point(p.x, p.y), groups);
    }
}
