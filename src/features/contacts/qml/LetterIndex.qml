pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui

// The side index of the contacts list: one 16-pixel box per heading letter. A tap, the start of
// a vertical drag and every move of it pick the letter under the pointer.
Item {
    id: letterColumn

    property var letters: []
    readonly property int box: 16

    signal jump(string letter)

    implicitWidth: 24
    implicitHeight: letters.length * box
    width: implicitWidth
    height: implicitHeight

    // The letter at `y` within the column, clamped to the letters there are.
    function at(y) {
        const i = Math.max(0, Math.min(letters.length - 1, Math.floor(y / box)));
        return letters[i];
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter

        Repeater {
            model: letterColumn.letters

            Text {
                required property string modelData

                width: letterColumn.width - 8
                height: letterColumn.box
                text: modelData
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Theme.ts(11, 600)
                color: Theme.tokens.accent
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => letterColumn.jump(letterColumn.at(mouse.y))
        onPositionChanged: mouse => { if (pressed) letterColumn.jump(letterColumn.at(mouse.y)) }
    }
}
