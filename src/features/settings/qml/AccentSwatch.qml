import QtQuick
import Quorel.Ui
import Quorel.Features.Settings

// One accent swatch: a 40-pixel disc of its colour (the default's sweep of the product's
// colours), with a ring in the text colour and a white check mark when it is the chosen one.
Item {
    id: swatch

    property string label
    property color colour
    property bool sweep: false
    property bool chosen: false
    signal tapped

    width: 40
    height: 40
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.selectable: true
    Accessible.selected: chosen
    Accessible.onPressAction: swatch.tapped()

    Loader {
        anchors.fill: parent
        active: swatch.sweep
        sourceComponent: Component {
            SweepDisc {}
        }
    }
    Rectangle {
        visible: !swatch.sweep
        anchors.fill: parent
        radius: width / 2
        color: swatch.colour
    }
    Rectangle {
        visible: swatch.chosen
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2.5
        border.color: Theme.tokens.text
    }
    Icon {
        visible: swatch.chosen
        anchors.centerIn: parent
        name: "check"
        variant: "round"
        size: 22
        color: "white"
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: swatch.tapped()
    }
}
