pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// The wide layout's explore menu in the list pane: the header, then the places, a divider
// after "Short videos" and after "Ads". For you and Following are never drawn selected.
//
//   ExploreMenu { address: "/explore?topic=art" }
Rectangle {
    id: menu

    property string address
    property real bottomInset: 0

    objectName: "exploreMenu"
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true
    color: Theme.tokens.background

    ExploreMenuModel {
        id: vm

        address: menu.address
        onChooseTopics: TopicFlows.chooseInterests(menu)
    }
    Flickable {
        id: list

        anchors.fill: parent
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            width: list.width

            ExploreHeader {
                width: parent.width
            }
            Repeater {
                model: vm.rows

                Column {
                    id: entry

                    required property var modelData

                    x: 8
                    width: column.width - 16

                    ExploreMenuRow {
                        objectName: entry.modelData.key
                        width: parent.width
                        label: entry.modelData.label
                        icon: entry.modelData.icon
                        variant: entry.modelData.variant
                        selected: entry.modelData.selected
                        onTapped: vm.tap(entry.modelData.key)
                    }
                    Item {
                        visible: entry.modelData.dividerAfter
                        width: parent.width
                        height: visible ? 9 : 0

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: 1
                            color: Theme.tokens.separator
                            opacity: 0.5
                        }
                    }
                }
            }
            // Free space at the end: the window's bottom inset, the floating tab bar and a margin.
            Item {
                width: 1
                height: menu.bottomInset + 64 + 24
            }
        }
    }
}
