import QtQuick
import Quorel.Ui

// A settings row of a one-of-many choice: a ring at the end, with a dot when `value` is the
// group's. A tap asks for `value`, also when it is already chosen.
//
//   ListRadio { title: S.t("Dark", "تیره"); value: "dark"; groupValue: prefs.theme
//               onChanged: v => prefs.theme = v }
ListItem {
    id: item

    property var value
    property var groupValue
    readonly property bool chosen: value === groupValue
    signal changed(var value)

    minHeight: 48
    onTapped: item.changed(item.value)
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: chosen

    trailing: [
        Rectangle {
            width: 22
            height: 22
            radius: 11
            color: "transparent"
            border.width: 2
            border.color: Theme.theme.radioFill

            Rectangle {
                visible: item.chosen
                anchors.centerIn: parent
                width: 12
                height: 12
                radius: 6
                color: Theme.theme.radioFill
            }
        }
    ]
}
