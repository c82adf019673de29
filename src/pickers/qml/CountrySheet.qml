import QtQuick
import Quorel.Ui
import Quorel.Kit

// The country sheet of PhoneField: the title and one row per country (flag, name, "+" and
// the dialling code), the chosen one marked. A tap closes the sheet with that row's index.
Column {
    id: sheet

    property var countries: []
    property int chosen: 0

    width: parent ? parent.width : 360
    bottomPadding: 8

    Text {
        x: 16
        width: parent.width - 32
        bottomPadding: 8
        text: S.t("Country", "کشور")
        textFormat: Text.PlainText
        font: Theme.ts(16, 600)
        color: Theme.tokens.textHeading
    }

    Repeater {
        model: sheet.countries
        onItemAdded: (index, item) => {
            const row = item as CountryRow;
            if (!row)
                return;
            row.chosen = Qt.binding(() => sheet.chosen);
            row.tapped.connect(() => Nav.close(sheet, index));
        }

        CountryRow {}
    }
}
