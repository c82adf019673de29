import QtQuick
import Quorel.Ui

// A round 40-pixel button of the explore viewer: a 20-pixel white icon on black at 45 %, with a
// tooltip. The icon is always drawn left to right (the back arrow is not mirrored).
//
//   ExploreRoundButton { icon: "arrow_back"; tooltip: S.t("Back", "بازگشت"); onClicked: back() }
Rectangle {
    id: button

    property string icon
    property string tooltip

    signal clicked

    width: 40
    height: 40
    radius: 20
    color: Qt.rgba(0, 0, 0, 0.45)
    LayoutMirroring.enabled: false

    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: button.clicked()

    Icon {
        anchors.centerIn: parent
        name: button.icon
        size: 20
        color: "white"
    }
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
    KitToolTip {
        shown: button.tooltip.length > 0 && area.containsMouse
        delay: 600
        text: button.tooltip
    }
}
