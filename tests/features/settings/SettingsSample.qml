import QtQuick
import Quorel.Ui

// One settings page by its name ("ThemePage", ...), in a window of its own.
Rectangle {
    id: sample

    property string page

    width: 420
    height: 1000
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Loader {
        anchors.fill: parent
        source: sample.page === "" ? "" : "qrc:/Quorel/Features/Settings/" + sample.page + ".qml"
    }
}
