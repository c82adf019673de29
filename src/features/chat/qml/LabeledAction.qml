import QtQuick
import Quorel.Ui

// A labelled button of the selection bar: a 22 px icon, 6 px, and the label, both in one
// colour, on a clear surface with rounded corners that shows the press.
//
//   LabeledAction { icon: "delete"; label: S.t("Delete", "حذف"); color: Theme.tokens.danger }
Item {
    id: action

    property string icon
    property string label
    property color color: Theme.tokens.text

    signal tapped

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: action.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: action.color
        opacity: area.pressed ? 0.14 : area.containsMouse ? 0.07 : 0
    }
    Row {
        id: row

        anchors.centerIn: parent
        spacing: 6

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: action.icon
            variant: "round"
            size: 22
            color: action.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: action.label
            font: Theme.ts(14, 600)
            color: action.color
        }
    }
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: action.tapped()
    }
}
