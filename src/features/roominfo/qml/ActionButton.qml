import QtQuick
import Quorel.Ui

// A big action button: a tinted rounded tile 62 high with the icon over the label, taking an
// equal share of its row. A label longer than its share is set smaller, down to size 10,
// before it is cut. It remembers where the pointer went down (window coordinates) and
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
        TextMetrics {
            id: whole

            font: Theme.ts(12.5, 500)
            text: button.label
        }
        Text {
            objectName: "actionLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            text: button.label
            // The size that fits the share, to the half point below, 10 to 12.5.
            readonly property real fitted: Math.floor(25 * width / Math.max(1, whole.advanceWidth)) / 2
            font: Theme.ts(Math.max(10, Math.min(12.5, fitted)), 500)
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
