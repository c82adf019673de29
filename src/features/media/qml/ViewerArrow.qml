import QtQuick

// A round paging button at the viewer's side: a white chevron of 32 on a circle of white at
// 12 % with 16 of space around the button. The chevron points the same way in both languages.
//
//   ViewerArrow { icon: "chevron_left"; tooltip: vm.leftTooltip; onPressed: viewer.go(vm.leftStep) }
Item {
    id: arrow

    property string icon
    property string tooltip
    signal pressed

    implicitWidth: button.implicitWidth + 32
    implicitHeight: button.implicitHeight + 32
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.12)
    }
    ViewerButton {
        id: button

        anchors.centerIn: parent
        icon: arrow.icon
        iconSize: 32
        tooltip: arrow.tooltip
        onPressed: arrow.pressed()
    }
}
