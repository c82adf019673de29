import QtQuick
import Quorel.Ui

// The shade behind the top of the chat page's header column: the page background at 92 %
// opacity at the top, 55 % at 60 % of the height, clear at the bottom, so that messages
// scrolling under the header fade out behind it.
//
//   HeaderShade { width: parent.width; height: topPart.height }
Item {
    id: shade

    readonly property color base: Theme.tokens.background

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(shade.base.r, shade.base.g, shade.base.b, 0.92) }
            GradientStop { position: 0.6; color: Qt.rgba(shade.base.r, shade.base.g, shade.base.b, 0.55) }
            GradientStop { position: 1; color: Qt.rgba(shade.base.r, shade.base.g, shade.base.b, 0) }
        }
    }
}
