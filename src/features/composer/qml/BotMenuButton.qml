pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit

// A bot chat's "Menu" button in the composer's capsule: an accent pill that opens the bot's
// commands beside it, one 48-pixel row each (the command, then its description muted).
// Choosing one answers its text.
//
//   BotMenuButton { commands: aids.commands; onChosen: text => state.chooseCommand(text) }
Item {
    id: button

    /// {text, description} of each command.
    property var commands: []

    signal chosen(string text)

    objectName: "botMenuButton"
    implicitWidth: pill.width + 4
    implicitHeight: 36
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: button.open()

    function open() {
        const p = button.mapToItem(null, 0, 0);
        const height = Math.min(48 * button.commands.length + 12, 360);
        Nav.showAnchoredPopup(button, Qt.rect(p.x, p.y, button.width, button.height), menu,
                              Qt.size(300, height)).then(text => {
            if (text)
                button.chosen(text);
        });
    }

    Rectangle {
        id: pill

        x: 4
        anchors.verticalCenter: parent.verticalCenter
        width: row.width + 24
        height: 36
        radius: 18
        color: area.pressed ? Theme.tokens.accentPressed : Theme.tokens.accent

        Row {
            id: row

            anchors.centerIn: parent
            spacing: 4

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "menu"
                variant: "round"
                size: 18
                color: "white"
            }
            Text {
                id: label

                anchors.verticalCenter: parent.verticalCenter
                text: S.t("Menu", "منو")
                textFormat: Text.PlainText
                font: Theme.ts(14, Font.DemiBold)
                color: "white"
            }
        }
        MouseArea {
            id: area

            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: button.open()
        }
    }

    Component {
        id: menu

        Rectangle {
            id: card

            color: Theme.tokens.popup(Theme.tokens.card)
            radius: 14

            ListView {
                anchors.fill: parent
                anchors.margins: 6
                clip: true
                model: button.commands
                boundsBehavior: Flickable.StopAtBounds

                delegate: Item {
                    id: entry

                    required property var modelData

                    objectName: "botMenu:" + modelData.text
                    width: ListView.view.width
                    height: 48

                    Rectangle {
                        anchors.fill: parent
                        radius: 10
                        color: Theme.tokens.hover
                        visible: entryArea.containsMouse
                    }
                    Row {
                        x: 12
                        width: parent.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        LayoutMirroring.enabled: false

                        Text {
                            id: command

                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.text
                            textFormat: Text.PlainText
                            font: Theme.ts(15)
                            color: Theme.tokens.text
                        }
                        Text {
                            width: parent.width - command.width - 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.description
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.ts(13)
                            color: Theme.tokens.textSecondary
                        }
                    }
                    MouseArea {
                        id: entryArea

                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: Nav.close(card, entry.modelData.text)
                    }
                }
            }
        }
    }
}
