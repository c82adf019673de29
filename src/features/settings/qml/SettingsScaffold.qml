import QtQuick
import Quorel.Ui
import Quorel.Kit

// The frame of a settings page: the page bar with the title (Back whenever the page can be
// left) over a scrolling column of the page's sections, 16 pixels below the bar and with 100
// pixels free under the last one (room for the floating tab bar), on the page background.
//
//   SettingsScaffold {
//       title: S.t("Display", "نمایش")
//       ListSection { ... }
//       ListInfo { message: ... }
//   }
Rectangle {
    id: scaffold

    property string title
    default property alias sections: column.data
    /// Buttons at the end of the page bar.
    property alias actions: bar.actions

    implicitWidth: 420
    implicitHeight: 640
    color: Theme.tokens.background

    PageBar {
        id: bar

        objectName: "settingsPageBar"
        width: parent.width
        title: scaffold.title
    }
    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.y + column.implicitHeight + 100
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            y: 16
            width: parent.width
        }
    }
}
