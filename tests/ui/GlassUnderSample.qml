import QtQuick
import Quorel.Ui

// Lines of heading text under a glass bar and a round glass surface, for the glass drawn
// without shaders: `linesShown` hides the lines to compare what the surfaces let through.
Rectangle {
    id: page

    property bool linesShown: true

    width: 360
    height: 240
    color: Theme.tokens.background

    Column {
        id: lines

        anchors.fill: parent
        anchors.margins: 8
        opacity: page.linesShown ? 1 : 0

        Repeater {
            model: 8

            Text {
                required property int index

                width: lines.width
                height: 28
                text: "Design review " + index + " — ██████████"
                font: Theme.ts(20, 700)
                color: Theme.tokens.textHeading
            }
        }
    }

    GlassBar {
        objectName: "bar"
        y: 30
        width: page.width
        height: 64
        backdrop: lines
    }
    Glass {
        objectName: "round"
        x: 60
        y: 130
        width: 240
        height: 62
        radius: 31
        backdrop: lines
    }
}
