import QtQuick
import Quorel.Ui

// One cell of the day picker's month grid.
Item {
    id: dayCell

    required property var modelData

    signal chosen(date instant)

    width: parent ? parent.width / 7 : 0
    height: width
    Accessible.role: modelData.day > 0 ? Accessible.Button : Accessible.NoRole
    Accessible.name: modelData.label

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        radius: width / 2
        visible: dayCell.modelData.day > 0
        color: dayCell.modelData.selected ? Theme.tokens.accent
                                           : area.containsMouse && !dayCell.modelData.disabled
                                             ? Theme.tokens.hover : "transparent"
        border.width: dayCell.modelData.today ? 1.5 : 0
        border.color: Theme.tokens.accent

        Behavior on color { ColorAnimation { duration: 200 } }
    }

    Text {
        anchors.centerIn: parent
        text: dayCell.modelData.label
        textFormat: Text.PlainText
        font: Theme.ts(14)
        color: dayCell.modelData.selected ? "white"
                                          : dayCell.modelData.disabled ? Theme.tokens.disabled
                                                                       : Theme.tokens.text
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        enabled: dayCell.modelData.day > 0 && !dayCell.modelData.disabled
        onClicked: dayCell.chosen(dayCell.modelData.instant)
    }
}
