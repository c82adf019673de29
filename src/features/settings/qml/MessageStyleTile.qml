pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui

// The preview of one message style on the chosen chat background, drawn with plain shapes,
// with the style's name under it. The chosen style has the accent border and an accent name;
// a click runs `tapped`, also on the chosen one.
Item {
    id: tile

    /// "bubbles" or "compact" (any other style draws as compact).
    property string messageStyle: "bubbles"
    property string label
    property string wallpaper: "none"
    property bool chosen: false
    signal tapped

    // The message lines' colour: the tertiary text at 45%.
    readonly property color faint: Qt.rgba(Theme.tokens.textTertiary.r, Theme.tokens.textTertiary.g,
                                           Theme.tokens.textTertiary.b, 0.45)

    implicitWidth: 160
    implicitHeight: frame.height + 6 + caption.height
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: chosen
    Accessible.onPressAction: tile.tapped()

    component Bar: Rectangle {
        radius: height / 2
    }

    // A compact row: the avatar's dot, then the name and two message lines.
    component FlatRow: Row {
        id: flat

        property color tone
        property real first
        property real second

        spacing: 6

        Rectangle {
            width: 16
            height: 16
            radius: 8
            color: flat.tone
        }
        Column {
            spacing: 3

            Bar {
                anchors.left: parent.left
                width: flat.first / 2
                height: 5
                color: Qt.rgba(Theme.tokens.textHeading.r, Theme.tokens.textHeading.g,
                               Theme.tokens.textHeading.b, 0.7)
            }
            Bar {
                anchors.left: parent.left
                width: flat.first
                height: 5
                color: tile.faint
            }
            Bar {
                anchors.left: parent.left
                width: flat.second
                height: 5
                color: tile.faint
            }
        }
    }

    Item {
        id: frame

        width: parent.width
        height: 86

        Wallpaper {
            anchors.fill: parent
            name: tile.wallpaper
            radius: 14
        }
        Item {
            anchors.fill: parent
            anchors.margins: 10

            Column {
                visible: tile.messageStyle === "bubbles"
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Bar {
                    anchors.left: parent.left
                    width: 56
                    height: 14
                    color: Theme.tokens.peerBubble
                }
                Bar {
                    anchors.right: parent.right
                    width: 44
                    height: 14
                    color: Theme.tokens.ownBubble
                }
                Bar {
                    anchors.left: parent.left
                    width: 36
                    height: 14
                    color: Theme.tokens.peerBubble
                }
            }
            Column {
                visible: tile.messageStyle !== "bubbles"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                FlatRow {
                    tone: Theme.tokens.accent
                    first: 60
                    second: 40
                }
                FlatRow {
                    tone: Theme.tokens.warning
                    first: 50
                    second: 30
                }
            }
        }
        Rectangle {
            objectName: "styleBorder"
            anchors.fill: parent
            radius: 14
            color: "transparent"
            border.width: tile.chosen ? 2.5 : 1
            border.color: tile.chosen ? Theme.tokens.accent : Theme.tokens.border
        }
        // The press ink, clipped to the frame's corners.
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: Theme.tokens.text
            opacity: mouse.pressed ? 0.08 : (mouse.containsMouse ? 0.04 : 0)
        }
    }
    Text {
        id: caption

        anchors.top: frame.bottom
        anchors.topMargin: 6
        width: parent.width
        text: tile.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font: Theme.ts(13, tile.chosen ? 600 : 400)
        color: tile.chosen ? Theme.tokens.accent : Theme.tokens.text
    }
    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.tapped()
    }
}
