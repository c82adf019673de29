pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Feed
import Quorel.Ui

// A post's action bar: Comments, Repost, Like and Views share the width equally; Saved
// Messages and Forward (left out for a reply that stays in its channel) follow at their own
// width. A liked post is pink, a reposted one green, a kept one in the accent colour.
//
//   PostActions { width: parent.width; post: card.post; onChanged: card.rebuild() }
//
// `large` (the post page) draws 21-px icons instead of 19.
Item {
    id: bar

    property var post
    property bool large: false

    // An action wrote into the post: the owner draws it again.
    signal changed

    readonly property real ownWidth: {
        let w = 0
        for (const b of view.buttons)
            if (!b.shared)
                w += 34
        return w
    }
    // The row starts 8 px before the start edge.
    readonly property real share: Math.max(0, (width + 8 - ownWidth) / 4)

    implicitHeight: 38

    PostViewModel {
        id: view

        post: bar.post
        onEdited: bar.changed()
    }

    // Mirrored in a right-to-left interface: Comments at the start edge there too.
    Row {
        x: LayoutMirroring.enabled ? bar.width + 8 - width : -8
        y: 2

        Repeater {
            // By index: a change of the post redraws the buttons in place.
            model: view.buttons.length

            delegate: Item {
                id: cell

                required property int index
                readonly property var modelData: view.buttons[index] ?? {}
                readonly property color tone: modelData.tone === "liked" ? "#F91880"
                                              : modelData.tone === "reposted" ? "#00BA7C"
                                              : modelData.tone === "accent" ? Theme.tokens.accent
                                              : Theme.tokens.textSecondary
                readonly property real natural: 34 + (modelData.counted ? 30 : 0)

                width: modelData.shared ? bar.share : natural
                height: 36

                Item {
                    id: pill

                    objectName: cell.modelData.key
                    // Each cell begins at its start edge.
                    anchors.left: parent.left
                    width: Math.min(cell.natural, cell.width)
                    height: 36
                    Accessible.role: Accessible.Button
                    Accessible.name: cell.modelData.tooltip
                    Accessible.onPressAction: view.press(cell.modelData.key)

                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: cell.tone
                        visible: cell.modelData.tappable
                        opacity: area.pressed ? 0.16 : (area.containsMouse ? 0.08 : 0)
                    }
                    Row {
                        anchors.fill: parent

                        Item {
                            width: 34
                            height: 36

                            Icon {
                                anchors.centerIn: parent
                                name: cell.modelData.icon
                                variant: "round"
                                size: bar.large ? 21 : 19
                                color: cell.tone
                            }
                        }
                        Text {
                            objectName: cell.modelData.key + "-count"
                            visible: cell.modelData.counted
                            width: 30
                            height: 36
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: Text.AlignLeft
                            text: cell.modelData.countText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.ts(13)
                            color: cell.tone
                        }
                    }
                    MouseArea {
                        id: area

                        anchors.fill: parent
                        hoverEnabled: true
                        enabled: cell.modelData.tappable || cell.modelData.tooltip !== ""
                        cursorShape: cell.modelData.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: {
                            if (cell.modelData.tappable)
                                view.press(cell.modelData.key)
                        }
                        onContainsMouseChanged: if (containsMouse) areaTip.active = true
                    }
                    // The tooltip is made when the pointer first rests here: most buttons never show one.
                    Loader {
                        id: areaTip

                        active: false
                        source: active ? "qrc:/Quorel/Kit/HeaderIconTip.qml" : ""
                        onLoaded: {
                            item.shown = Qt.binding(() => area.containsMouse)
                            item.text = Qt.binding(() => cell.modelData.tooltip)
                        }
                    }
                }
            }
        }
    }
}
