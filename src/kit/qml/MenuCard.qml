import QtQuick
import Quorel.Ui
import Quorel.Kit

// The menu card: entries in groups (thin dividers between them), an optional header, as wide
// as its widest entry within 170 (220 with a header) and 300 pixels, scrolling when taller
// than the space given. `picked` tells which entry was chosen.
Item {
    id: card

    objectName: "menuCard"
    /// A flat list of entries ({ label, icon, danger, submenu, key }), or `groups` of them.
    property var options: []
    property var groups: []
    property Component header: null
    /// The groups as one list, a divider ({ divider: true }) between two groups.
    readonly property var rows: {
        const source = groups.length > 0 ? groups : [options];
        const out = [];
        for (const group of source.filter(g => g.length > 0)) {
            if (out.length > 0)
                out.push({ divider: true });
            for (const option of group)
                out.push(option);
        }
        return out;
    }
    property real widest: 0
    signal picked(var option)

    implicitWidth: Math.max(Nav.menuMinWidth(header !== null), Math.min(300, widest))
    implicitHeight: column.implicitHeight + 12

    Shadow {
        anchors.fill: parent
        radius: 10
    }
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.tokens.popup(Theme.dark ? Qt.tint(Theme.tokens.card, Qt.rgba(1, 1, 1, 0.04))
                                             : Theme.tokens.card)
        border.width: 1
        border.color: Theme.tokens.popupEdge(Theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.08))
    }

    Flickable {
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        contentHeight: column.implicitHeight
        clip: contentHeight > height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column

            width: parent.width

            Loader {
                id: headerView

                x: 8
                width: parent.width - 16
                active: card.header !== null
                visible: active
                height: active ? implicitHeight + 2 + 6 : 0
                sourceComponent: card.header
            }
            Rectangle {
                visible: headerView.active
                width: parent.width
                height: 0.5
                color: Theme.tokens.separator
            }
            Item {
                visible: headerView.active
                width: 1
                height: 6
            }
            Repeater {
                id: rowRepeater

                model: card.rows
                onItemAdded: (index, item) => {
                    const row = item as MenuRow;
                    if (!row)
                        return;
                    row.picked.connect(card.picked);
                    card.widest = Math.max(card.widest, row.implicitWidth);
                }

                MenuRow {
                    required property var modelData

                    width: parent ? parent.width : 0
                    option: modelData
                }
            }
        }
    }
}
