import QtQuick
import Quorel.Kit

// Groups the digits of an amount field by three as the user types ("۱۲۳۴۵۶۷" shows as
// "1,234,567"); other characters are dropped and the caret goes to the end.
//
//   TextField { id: amount }
//   ThousandsFormatter { field: amount }
QtObject {
    id: formatter

    property TextInput field

    readonly property Connections edits: Connections {
        target: formatter.field

        function onTextEdited() {
            const grouped = Widgets.groupThousands(formatter.field.text);
            if (grouped !== formatter.field.text)
                formatter.field.text = grouped;
            formatter.field.cursorPosition = grouped.length;
        }
    }
}
