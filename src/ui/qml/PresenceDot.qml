import QtQuick
import Quorel.Ui

// The presence dot: filled in the presence's colour with a 2-pixel ring, or a hollow grey
// ring when not online or invisible; "busy" adds a white bar.
Item {
    id: dot

    property real diameter: 14
    property bool online: false
    property string presence
    property color ringColor: Theme.tokens.background
    readonly property bool hollow: Pictures.presenceHollow(online, presence)

    width: diameter
    height: diameter

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: dot.hollow ? "transparent" : Pictures.presenceColor(Theme.tokens, dot.online, dot.presence)
        border.width: dot.hollow ? 1.5 : 2
        border.color: dot.hollow ? "#6C727A" : dot.ringColor
    }

    Rectangle {
        visible: Pictures.presenceBar(dot.online, dot.presence)
        anchors.centerIn: parent
        width: dot.diameter / 2
        height: 2
        color: "white"
    }
}
