import QtQuick
import Quorel.Ui

// A full-width glass bar (the top bar of a list): square edges, no shadow, and with
// `bottomLine` a 0.6-pixel hairline along its bottom edge over the content. Its backdrop is a
// list whose rows lie on the page: the page's background is the ground they are frosted on.
//
//   GlassBar { width: parent.width; height: 56; backdrop: list; bottomLine: true; Row { ... } }
Glass {
    id: bar

    property bool bottomLine: false

    radius: 0
    frostSize: 26
    shadow: false
    ground: Theme.tokens.background
    settings: Surfaces.bar(Theme.tokens)

    Rectangle {
        parent: bar
        z: 1
        visible: bar.bottomLine
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.6
        color: Theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.07)
    }
}
