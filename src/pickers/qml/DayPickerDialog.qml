import QtQuick
import Quorel.Ui

// The day picker on the kit's dialog surface (Pickers.showDayPicker): at most 340 wide.
Rectangle {
    id: dialog

    property alias initial: picker.initial
    property alias last: picker.last

    implicitWidth: 340
    implicitHeight: picker.implicitHeight
    color: Theme.theme.dialogBackground
    radius: Theme.theme.dialogRadius
    border.width: Theme.theme.dialogSide.width
    border.color: Theme.theme.dialogSide.color
    Accessible.role: Accessible.Dialog

    DayPicker {
        id: picker

        anchors.fill: parent
    }
}
