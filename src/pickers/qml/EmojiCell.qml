import QtQuick
import Quorel.Ui

// One emoji of the emoji picker's grid; asks its EmojiGrid to pick it or to offer its skin
// tones.
Item {
    id: cell

    required property string emoji
    required property string name
    required property list<string> tones

    width: 40
    height: 40
    Accessible.role: Accessible.Button
    Accessible.name: name

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        radius: 8
        color: Theme.tokens.hover
        visible: cellArea.containsMouse
    }

    Text {
        anchors.centerIn: parent
        text: cell.emoji
        textFormat: Text.PlainText
        font.family: "Noto Color Emoji"
        font.pixelSize: 26
    }

    MouseArea {
        id: cellArea

        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            const view = cell.GridView.view as EmojiGrid;
            if (!view)
                return;
            if (mouse.button === Qt.RightButton && cell.tones.length > 0)
                view.tonesAsked(cell, cell.emoji, cell.tones);
            else if (mouse.button === Qt.LeftButton)
                view.chosen(cell.emoji);
        }
        onPressAndHold: {
            const view = cell.GridView.view as EmojiGrid;
            if (view && cell.tones.length > 0)
                view.tonesAsked(cell, cell.emoji, cell.tones);
        }
    }
}
