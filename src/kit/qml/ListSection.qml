import QtQuick
import Quorel.Ui

// A card of settings rows under an optional caption, with a hairline between neighbouring rows.
//
//   ListSection {
//       header: S.t("Privacy", "حریم خصوصی")
//       ListItem { title: ...; icon: "lock"; chevron: true; onTapped: ... }
//       ListSwitch { title: ...; value: model.on; onChanged: v => model.on = v }
//   }
Item {
    id: section

    property string header
    default property alias rows: rowColumn.data
    /// The rows on screen, in order (a Repeater that makes rows is none of them).
    readonly property var shownRows: {
        const out = [];
        for (let i = 0; i < rowColumn.visibleChildren.length; ++i) {
            const child = rowColumn.visibleChildren[i];
            if (!(child instanceof Repeater))
                out.push(child);
        }
        return out;
    }

    width: parent ? parent.width : implicitWidth
    implicitWidth: 360
    implicitHeight: column.implicitHeight + 16

    Column {
        id: column

        x: 14
        width: parent.width - 28

        ListHeader {
            visible: section.header !== ""
            width: parent.width
            title: section.header
        }

        Item {
            width: parent.width
            height: rowColumn.implicitHeight

            // One soft shadow under the card in a light theme.
            Rectangle {
                visible: !Theme.dark
                anchors.fill: card
                anchors.margins: -1
                anchors.topMargin: 1
                anchors.bottomMargin: -3
                radius: card.radius + 1
                color: Qt.rgba(0, 0, 0, 0.04)
            }
            Rectangle {
                id: card

                anchors.fill: parent
                radius: 16
                color: Theme.dark ? Qt.tint(Theme.tokens.background, Qt.rgba(1, 1, 1, 0.06))
                                  : Theme.tokens.background
            }
            Column {
                id: rowColumn

                width: parent.width
            }
            Repeater {
                id: separators

                // The top edge of every row but the first, following the row as the column
                // places it.
                model: section.shownRows.slice(1)

                ListSeparator {
                    required property Item modelData

                    width: parent ? parent.width : 0
                    y: modelData ? modelData.y - height : 0
                    indent: 56
                }
            }
        }
    }

    // The first and last rows round their highlights to the card's corners.
    onShownRowsChanged: {
        for (let i = 0; i < shownRows.length; ++i) {
            const row = shownRows[i];
            if (row.cornerTop !== undefined) {
                row.cornerTop = i === 0 ? 16 : 0;
                row.cornerBottom = i === shownRows.length - 1 ? 16 : 0;
            }
        }
    }
}
