import QtQuick
import QtQuick.Controls
import Quorel.Ui

// A compact drop-down on `fill`: the label, then its entries in a menu on `card`.
Rectangle {
    id: box

    property string label
    property var entries: []
    property int current
    signal chosen(int value)

    width: boxLabel.implicitWidth + 20 + 18
    height: 32
    radius: 8
    color: Theme.tokens.fill
    Accessible.role: Accessible.ComboBox
    Accessible.name: label

    Row {
        anchors.centerIn: parent
        spacing: 2

        Text {
            id: boxLabel

            anchors.verticalCenter: parent.verticalCenter
            text: box.label
            textFormat: Text.PlainText
            font: Theme.ts(14, 600)
            color: Theme.tokens.textHeading
        }

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_drop_down"
            size: 18
            color: Theme.tokens.textSecondary
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: menu.open()
    }

    Popup {
        id: menu

        y: box.height + 4
        width: Math.max(box.width, 120)
        height: Math.min(entryColumn.implicitHeight + 8, 320)
        padding: 4
        background: Rectangle {
            radius: 10
            color: Theme.tokens.popup(Theme.tokens.card)
            border.width: 1
            border.color: Theme.tokens.separator
        }

        Flickable {
            anchors.fill: parent
            clip: true
            contentHeight: entryColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: entryColumn

                width: parent.width

                Repeater {
                    model: box.entries
                    onItemAdded: (index, item) => {
                        const entry = item as BoxEntry;
                        if (!entry)
                            return;
                        entry.current = Qt.binding(() => box.current);
                        entry.chosen.connect(value => {
                            menu.close();
                            box.chosen(value);
                        });
                    }

                    BoxEntry {}
                }
            }
        }
    }
}
