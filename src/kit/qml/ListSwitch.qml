import QtQuick
import Quorel.Ui

// A settings row ending in a switch. Flipping the switch or tapping anywhere on the row asks
// for the opposite of `value`; the owner sets `value`.
//
//   ListSwitch { title: S.t("Sounds", "صداها"); value: prefs.sounds; onChanged: v => prefs.sounds = v }
ListItem {
    id: item

    property bool value: false
    signal changed(bool value)

    minHeight: 48
    onTapped: item.changed(!item.value)
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: value

    trailing: [
        KitSwitch {
            checked: item.value
            onToggled: {
                item.changed(!item.value);
                checked = Qt.binding(() => item.value);
            }
        }
    ]
}
