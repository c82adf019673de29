pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat

// The row of quick reactions over a message's menu: five emoji, then "+" for the emoji picker.
// A tap closes the menu with "react:" and the emoji, or with "react" for the picker.
//
//   Nav.showActions(view, entries, { at: point, header: menuParts.header })
Item {
    id: row

    /// The emoji, in order.
    property var emoji: MessageMenu.quickReactions()

    implicitWidth: line.implicitWidth
    implicitHeight: line.implicitHeight + 4

    Row {
        id: line

        anchors.centerIn: parent
        spacing: 2

        Repeater {
            model: row.emoji

            Rectangle {
                id: pick

                required property string modelData

                objectName: "quickReaction"
                width: 34
                height: 34
                radius: 20
                color: area.containsMouse ? Theme.tokens.hover : "transparent"

                Text {
                    anchors.centerIn: parent
                    text: pick.modelData
                    textFormat: Text.PlainText
                    font: Theme.ts(18)
                }
                MouseArea {
                    id: area

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Nav.close(row, "react:" + pick.modelData)
                }
            }
        }
        Item {
            width: 36
            height: 34

            Rectangle {
                objectName: "moreReactions"
                anchors.centerIn: parent
                width: 28
                height: 28
                radius: 14
                color: Qt.rgba(0x34 / 255, 0xC7 / 255, 0x59 / 255, 0.16)

                Icon {
                    anchors.centerIn: parent
                    name: "add"
                    size: 18
                    color: "#34C759"
                }
                MouseArea {
                    id: plus

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: Nav.close(row, "react")
                }
                KitToolTip {
                    shown: plus.containsMouse
                    text: S.t("React", "واکنش")
                }
            }
        }
    }
}
