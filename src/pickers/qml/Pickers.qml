pragma Singleton

import QtQuick
import Quorel.Kit

// The kit's pickers as routes of the window's navigator (Escape and Back close them); each
// answers through `.then`:
//
//   Pickers.pickEmoji(button, Qt.point(x, y)).then(emoji => { if (emoji) react(emoji) })
//   Pickers.pickEmoji(button).then(...)                 // without a point: a bottom sheet
//   Pickers.showDayPicker(button, { initial: day, last: new Date() }).then(midnight => ...)
QtObject {
    // With `at` (a point in window coordinates) a 360 x 400 popup beside it, else a bottom
    // sheet with the picker 360 high. Answers the emoji, or undefined when dismissed.
    function pickEmoji(context: Item, at: var): NavReply {
        const content = Qt.resolvedUrl("EmojiSheet.qml");
        if (at === undefined || at === null)
            return Nav.showSheet(context, content, { properties: { implicitHeight: 360 } });
        return Nav.showAnchoredPopup(context, Qt.rect(at.x, at.y, 1, 1), content, Qt.size(360, 400));
    }

    // A dialog at most 340 wide with the window's calendar; `options`: initial (a date, default
    // now), last (a date or undefined). Answers local midnight of the picked day, or undefined.
    function showDayPicker(context: Item, options: var): NavReply {
        const properties = {};
        if (options && options.initial !== undefined)
            properties.initial = options.initial;
        if (options && options.last !== undefined)
            properties.last = options.last;
        return Nav.showDialog(context, Qt.resolvedUrl("DayPickerDialog.qml"), { properties: properties });
    }
}
