import QtQuick

// What a settings key with no page opens: an item of no size.
Item {
    objectName: "emptySettingsPage"
    implicitWidth: 0
    implicitHeight: 0
}
