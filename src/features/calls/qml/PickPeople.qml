pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Calls

// The new-call sheet, 75 % of the window's height: the title, voice or video, the search over
// the people and one tickable row each, and "Call", which closes the sheet with every person
// ticked (those the search hides too) and the choice of video.
//
//   Nav.showSheet(view, "PickPeople.qml", { properties: { candidates: list } })
//      .then(answer => ...)    // {people: [{userId, name}], video}, or undefined
Item {
    id: sheet

    /// [{userId, name, avatarUrl}], sorted by name.
    property var candidates: []
    readonly property alias pick: pickModel

    objectName: "pickPeople"
    width: parent ? parent.width : 480
    implicitHeight: Math.round((Window.height > 0 ? Window.height : 640) * 0.75)

    PickPeopleModel {
        id: pickModel

        candidates: sheet.candidates
    }

    Text {
        id: title

        x: 16
        width: parent.width - 32
        text: S.t("New call", "تماس جدید")
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: Theme.ts(17, 700)
        color: Theme.tokens.textHeading
    }
    // Voice or video: exactly one of the two is selected.
    Rectangle {
        id: kinds

        anchors.top: title.bottom
        anchors.topMargin: 12
        x: 16
        width: parent.width - 32
        height: 40
        radius: 12
        color: Theme.dark ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(0, 0, 0, 0.05)

        Row {
            anchors.fill: parent
            anchors.margins: 3

            Repeater {
                model: [false, true]

                delegate: Rectangle {
                    id: kind

                    required property bool modelData
                    readonly property bool selected: pickModel.video === modelData

                    objectName: modelData ? "videoKind" : "voiceKind"
                    width: (kinds.width - 6) / 2
                    height: kinds.height - 6
                    radius: 9
                    color: selected ? Theme.tokens.accent : "transparent"
                    Accessible.role: Accessible.RadioButton
                    Accessible.checked: selected
                    Accessible.name: kindLabel.text

                    Row {
                        anchors.centerIn: parent
                        spacing: 6

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: kind.modelData ? "videocam" : "call"
                            size: 18
                            color: kind.selected ? Theme.tokens.textOnAccent : Theme.tokens.text
                        }
                        Text {
                            id: kindLabel

                            anchors.verticalCenter: parent.verticalCenter
                            text: kind.modelData ? S.t("Video call", "تماس تصویری")
                                                 : S.t("Voice call", "تماس صوتی")
                            textFormat: Text.PlainText
                            font: Theme.ts(14, 600)
                            color: kind.selected ? Theme.tokens.textOnAccent : Theme.tokens.text
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: pickModel.video = kind.modelData
                    }
                }
            }
        }
    }
    SearchBox {
        id: search

        objectName: "pickSearch"
        anchors.top: kinds.bottom
        anchors.topMargin: 12
        x: 16
        width: parent.width - 32
        onChanged: text => pickModel.search = text
    }
    ListView {
        id: people

        objectName: "pickList"
        anchors.top: search.bottom
        anchors.topMargin: 8
        anchors.bottom: callButton.top
        anchors.bottomMargin: 8
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: pickModel.rows

        delegate: Item {
            id: person

            required property double userId
            required property string name
            required property string avatarUrl
            required property bool chosen

            objectName: "pickRow"
            width: ListView.view.width
            height: 56

            Rectangle {
                anchors.fill: parent
                color: Theme.tokens.text
                opacity: tap.pressed ? 0.08 : (tap.containsMouse ? 0.04 : 0)
            }
            MouseArea {
                id: tap

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: pickModel.toggle(person.userId)
            }
            Rectangle {
                id: box

                anchors.left: parent.left
                anchors.leftMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                radius: 4
                color: person.chosen ? Theme.tokens.accent : "transparent"
                border.width: person.chosen ? 0 : 2
                border.color: Theme.tokens.textHint
                Accessible.role: Accessible.CheckBox
                Accessible.checked: person.chosen
                Accessible.name: person.name

                Icon {
                    anchors.centerIn: parent
                    visible: person.chosen
                    name: "check"
                    size: 16
                    color: Theme.tokens.textOnAccent
                }
            }
            Avatar {
                id: face

                anchors.left: box.right
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                name: person.name
                imageUrl: person.avatarUrl
            }
            Text {
                anchors.left: face.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: person.name
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.ts(15.5, 500)
                color: Theme.tokens.text
            }
        }
    }
    KitButton {
        id: callButton

        objectName: "pickCall"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        x: 16
        width: parent.width - 32
        height: 48
        enabled: pickModel.canCall
        text: S.t("Call", "برقراری تماس")
        onClicked: Nav.close(sheet, pickModel.answer())

        // The handset or the camera before the label, on the reading side.
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 8

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: pickModel.video ? "videocam" : "call"
                    size: 20
                    color: callButton.enabled ? Theme.theme.buttonForeground : Theme.tokens.disabled
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: callButton.text
                    textFormat: Text.PlainText
                    font: callButton.font
                    color: callButton.enabled ? Theme.theme.buttonForeground : Theme.tokens.disabled
                }
            }
        }
    }
}
