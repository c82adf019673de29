import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Pickers

// The emoji picker: a search field, the category tabs, the section's title and a grid of
// emoji (26 pixels in cells of 40). An emoji with skin tones offers them on a long press or a
// right click. `picked` gives the chosen emoji's text; the caller closes what holds it.
//
//   EmojiPicker { width: 360; height: 400; onPicked: emoji => field.insert(emoji) }
Rectangle {
    id: picker

    signal picked(string emoji)

    color: Theme.tokens.card
    implicitWidth: 360
    implicitHeight: 360

    EmojiPickerModel {
        id: emojiModel

        fa: S.isFa
        onPicked: emoji => picker.picked(emoji)
    }

    Column {
        id: head

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 8
        spacing: 6

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 8
            height: 34
            radius: 10
            // The lighter fill keeps the hint readable.
            color: Theme.tokens.fillAlt

            Icon {
                id: searchIcon

                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 18
                color: Theme.tokens.textHint
            }

            TextInput {
                id: search

                anchors.left: searchIcon.right
                anchors.right: parent.right
                anchors.leftMargin: 6
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                font: Theme.ts(13)
                color: Theme.tokens.text
                selectByMouse: true
                clip: true
                onTextChanged: emojiModel.query = text
                Accessible.name: hint.text

                Text {
                    id: hint

                    anchors.fill: parent
                    visible: search.text.length === 0
                    text: S.t("Search emoji", "جستجوی ایموجی")
                    font: Theme.ts(13)
                    color: Theme.tokens.textHint
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Row {
            id: tabs

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 4
            height: 34

            Repeater {
                model: emojiModel.categories
                onItemAdded: (index, item) => {
                    const tab = item as CategoryTab;
                    if (!tab)
                        return;
                    tab.current = Qt.binding(() => !emojiModel.searching && emojiModel.category === index);
                    tab.chosen.connect(() => {
                        search.text = "";
                        emojiModel.category = index;
                        grid.positionViewAtBeginning();
                    });
                }

                CategoryTab {}
            }
        }

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 12
            text: emojiModel.title
            textFormat: Text.PlainText
            font: Theme.ts(12, 500)
            color: Theme.tokens.textSecondary
        }
    }

    EmojiGrid {
        id: grid

        objectName: "emojiGrid"
        anchors.top: head.bottom
        anchors.topMargin: 4
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: (parent.width - Math.floor(parent.width / 40) * 40) / 2
        clip: true
        cellWidth: 40
        cellHeight: 40
        model: emojiModel
        boundsBehavior: Flickable.StopAtBounds
        onChosen: emoji => emojiModel.pick(emoji)
        onTonesAsked: (cell, emoji, tones) => toneChooser.offer(cell, emoji, tones)

        delegate: EmojiCell {}
    }

    Popup {
        id: toneChooser

        property list<string> forms

        function offer(cell: Item, base: string, tones: var) {
            const all = [base];
            for (let i = 0; i < tones.length; ++i)
                all.push(tones[i]);
            forms = all;
            const p = cell.mapToItem(picker, 0, 0);
            x = Math.max(4, Math.min(picker.width - width - 4, p.x + cell.width / 2 - width / 2));
            y = Math.max(4, p.y - height - 4);
            open();
        }

        padding: 6
        background: Rectangle {
            radius: 12
            color: Theme.tokens.popup(Theme.tokens.card)
            border.width: 1
            border.color: Theme.tokens.separator
        }

        Column {
            spacing: 2

            Text {
                text: S.t("Skin tone", "رنگ پوست")
                font: Theme.ts(12, 500)
                color: Theme.tokens.textSecondary
            }

            Row {
                Repeater {
                    model: toneChooser.forms
                    onItemAdded: (index, item) => {
                        const form = item as ToneForm;
                        if (form)
                            form.chosen.connect(emoji => {
                                toneChooser.close();
                                emojiModel.pick(emoji);
                            });
                    }

                    ToneForm {}
                }
            }
        }
    }
}
