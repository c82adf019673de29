pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Feed
import Quorel.Features.Explore

// The For you / Following tabs (42 px, equal halves) and the section's refresh button. The
// selected tab is bold with a 3-pixel accent underline; a tap calls `chosen`, also on the
// selected one.
//
//   ExploreTabs { following: false; refresh: pageRefresh; onChosen: following => ... }
Item {
    id: tabs

    property bool following: false
    property ListRefresh refresh: null

    signal chosen(bool following)

    implicitHeight: 42

    Row {
        id: halves

        anchors.left: parent.left
        anchors.right: button.left
        height: parent.height

        Repeater {
            model: [
                {key: "explore-foryou", label: S.t("For you", "برای شما"), on: !tabs.following, value: false},
                {key: "explore-following", label: S.t("Following", "دنبال‌شده‌ها"), on: tabs.following, value: true}
            ]

            Item {
                id: tab

                required property var modelData

                objectName: modelData.key
                width: halves.width / 2
                height: halves.height

                Text {
                    anchors.centerIn: parent
                    text: tab.modelData.label
                    textFormat: Text.PlainText
                    font: Theme.ts(15, tab.modelData.on ? 700 : 500)
                    color: tab.modelData.on ? Theme.tokens.text : Theme.tokens.textSecondary
                }
                Rectangle {
                    visible: tab.modelData.on
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width - 24, 72)
                    height: 3
                    radius: 1.5
                    color: Theme.tokens.accent
                }
                TapHandler {
                    onTapped: tabs.chosen(tab.modelData.value)
                }
            }
        }
    }
    RefreshButton {
        id: button

        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        refresh: tabs.refresh
    }
}
