pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// One row of the wide explore menu: the icon, a 14-pixel gap and the label. Selected or
// hovered, it gets the raised fill (white at 7 % on dark, black at 5.5 % on light), which fades
// over 150 ms; selection alone makes the label bold and the icon strong.
//
//   ExploreMenuRow { label: "Short videos"; icon: "slow_motion_video"; selected: true; onTapped: ... }
Item {
    id: row

    property string label
    property string icon
    property string variant: "outlined"
    property bool selected: false
    readonly property bool hovered: hover.hovered

    signal tapped

    implicitHeight: 46

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: row.selected || row.hovered ? (Theme.dark ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(0, 0, 0, 0.055))
                                           : "transparent"
        Behavior on color {
            ColorAnimation {
                duration: 150
            }
        }
    }
    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: row.icon
            variant: row.variant
            size: 21
            color: row.selected ? Theme.tokens.textHeading : Theme.tokens.textSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 35
            text: row.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.ts(15, row.selected ? 700 : 500)
            color: Theme.tokens.textHeading
        }
    }
    HoverHandler {
        id: hover

        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: row.tapped()
    }
}
