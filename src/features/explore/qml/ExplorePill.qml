import QtQuick
import Quorel.Ui

// An action of the explore post page's overlay: a 36-pixel stadium in white at 20 %, its
// 19-pixel icon and, when there is one, its count (13 px, weight 600), both in its colour.
//
//   ExplorePill { icon: "favorite"; countText: "12"; colour: "#F91880"; tooltip: "Like" }
Rectangle {
    id: pill

    property string icon
    property string countText
    property color colour: "white"
    property string tooltip

    signal clicked

    height: 36
    radius: 18
    color: Qt.rgba(1, 1, 1, area.pressed ? 0.3 : 0.2)

    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: pill.clicked()

    Row {
        anchors.centerIn: parent
        spacing: 5

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: pill.icon
            size: 19
            color: pill.colour
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: pill.countText !== ""
            text: pill.countText
            textFormat: Text.PlainText
            font: Theme.ts(13, 600)
            color: pill.colour
        }
    }
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.clicked()
    }
    KitToolTip {
        shown: pill.tooltip.length > 0 && area.containsMouse
        delay: 600
        text: pill.tooltip
    }
}
