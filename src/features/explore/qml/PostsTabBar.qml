pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui

// The posts tabs' bar: the tabs share the width, or scroll sideways (aligned to the start, 16
// px at each side of a label) when a share would be under 96 px; an accent line under the
// selected one and a divider.
//
//   PostsTabBar { keys: ["posts", "media"]; labels: [...]; scrolls: false; current: 0 }
Rectangle {
    id: bar

    property var keys: []
    property var labels: []
    property bool scrolls: false
    property int current: 0

    signal picked(int index)

    implicitHeight: 46
    color: Theme.tokens.background

    Flickable {
        id: strip

        anchors.fill: parent
        contentWidth: tabs.width
        interactive: bar.scrolls && contentWidth > width
        flickableDirection: Flickable.HorizontalFlick
        clip: true

        Row {
            id: tabs

            width: bar.scrolls ? implicitWidth : strip.width
            height: strip.height

            Repeater {
                model: bar.keys.length

                Item {
                    id: tab

                    required property int index
                    readonly property bool selected: index === bar.current

                    objectName: "profile-tab-" + bar.keys[index]
                    width: bar.scrolls ? name.implicitWidth + 32 : tabs.width / Math.max(1, bar.keys.length)
                    height: tabs.height

                    Text {
                        id: name

                        anchors.centerIn: parent
                        text: bar.labels[tab.index] ?? ""
                        textFormat: Text.PlainText
                        color: tab.selected ? Theme.tokens.accent : Theme.tokens.textSecondary
                        font: Theme.ts(14.5, tab.selected ? 700 : 500)
                    }
                    Rectangle {
                        visible: tab.selected
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        width: name.implicitWidth + 8
                        height: 3
                        radius: 1.5
                        color: Theme.tokens.accent
                    }
                    TapHandler {
                        onTapped: bar.picked(tab.index)
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.tokens.divider
    }
}
