import QtQuick
import Quorel.Ui

// A big action button: a tinted rounded tile 62 high with the icon over the label, taking an
// equal share of its row. It remembers where the pointer went down (window coordinates) and
// hands that point to `tapped` (the zero point when none was recorded).
//
//   ActionButton { icon: "call"; label: S.t("Call", "تماس"); onTapped: at => model.call() }
Rectangle {
    id: button

    property string icon
    property string label
    property point pressedAt: Qt.point(0, 0)
    signal tapped(point at)

    height: 62
    radius: 14
    color: area.pressed ? Theme.tokens.accentPressed : Theme.tokens.accentSoft
    Accessible.role: Accessible.Button
    Accessible.name: label

    Column {
        anchors.centerIn: parent
        width: parent.width - 8
        spacing: 4

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: button.icon
            size: 24
            color: Theme.tokens.accent
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            text: button.label
            font: Theme.ts(12.5, 500)
            color: Theme.tokens.text
        }
    }
    MouseArea {
        id: area

        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => button.pressedAt = button.mapToItem(null, mouse.x, mouse.y)
        onClicked: button.tapped(button.pressedAt)
    }
}
