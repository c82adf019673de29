import QtQuick
import Quorel.Kit

// The wide layout's settings list in the list column, as the first page of the column's own
// navigator: a page opened from the list replaces it in the column, and Back returns to it.
// The list comes in by its file, so the home screen does not load the settings module's types
// until it is shown.
Item {
    id: column

    NavScope.marker: NavScope.Sidebar

    Navigator {
        id: columnNavigator

        parentNavigator: Nav.navigator
    }
    NavigatorView {
        id: pages

        objectName: "settingsColumn"
        anchors.fill: parent
        navigator: columnNavigator
    }

    Component.onCompleted: Nav.push(pages, "qrc:/Quorel/Features/Settings/SettingsTab.qml")
}
