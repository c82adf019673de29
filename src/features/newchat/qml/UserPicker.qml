pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Newchat

// The people picker: search, the people chosen as chips in the order chosen, and "Done", which
// closes it with [{userId, name}]. Closing it any other way answers nothing.
Rectangle {
    id: picker

    /// User ids never offered.
    property var exclude: []
    /// The bar's title; "" for "Add members".
    property string title: ""
    readonly property alias people: pickerModel

    objectName: "userPicker"
    implicitWidth: 540
    implicitHeight: 620
    color: Theme.tokens.background

    UserPickerModel {
        id: pickerModel

        exclude: picker.exclude
    }

    PageBar {
        id: bar

        width: parent.width
        title: picker.title !== "" ? picker.title : S.t("Add members", "افزودن عضو")
        actions: [
            KitTextButton {
                objectName: "pickerDone"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                enabled: pickerModel.canFinish
                text: S.t("Done", "انجام شد")
                font: Theme.ts(15, 600)
                onClicked: Nav.close(picker, pickerModel.chosen)
            }
        ]
    }
    SearchBox {
        id: search

        objectName: "pickerSearch"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        autofocus: true
        onChanged: text => pickerModel.search(text)
    }
    ListView {
        id: chips

        objectName: "pickerChips"
        anchors.top: search.bottom
        anchors.topMargin: 8
        width: parent.width
        height: pickerModel.canFinish ? 44 : 0
        visible: pickerModel.canFinish
        orientation: ListView.Horizontal
        leftMargin: 12
        rightMargin: 12
        clip: true
        model: pickerModel.chosen

        delegate: Item {
            id: chip

            required property var modelData

            width: chipBody.width + 8
            height: chips.height

            Rectangle {
                id: chipBody

                objectName: "pickerChip"
                x: 4
                anchors.verticalCenter: parent.verticalCenter
                width: chipRow.implicitWidth + 20
                height: 32
                radius: 16
                color: Theme.tokens.fill

                Row {
                    id: chipRow

                    anchors.centerIn: parent
                    spacing: 4

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData.name
                        textFormat: Text.PlainText
                        font: Theme.ts(13)
                        color: Theme.tokens.text
                    }
                    Icon {
                        objectName: "pickerChipRemove"
                        anchors.verticalCenter: parent.verticalCenter
                        name: "close"
                        size: 16
                        color: Theme.tokens.textSecondary

                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -6
                            cursorShape: Qt.PointingHandCursor
                            onClicked: pickerModel.remove(chip.modelData.userId)
                        }
                    }
                }
            }
        }
    }
    Text {
        objectName: "pickerEmpty"
        anchors.top: chips.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 32
        visible: pickerModel.count === 0
        text: pickerModel.fedNote ? pickerModel.fedNoteText : S.t("Nothing found", "چیزی پیدا نشد")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.ts(14)
        color: Theme.tokens.textSecondary
    }
    ListView {
        id: list

        objectName: "pickerResults"
        anchors.top: chips.bottom
        anchors.topMargin: 4
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: pickerModel.results

        delegate: UserRow {
            tickable: true
            avatarSize: 36
            nameFont: Theme.ts(15, 500)
            handleFont: Theme.ts(12)
            handleColor: Theme.tokens.textSecondary
            onTapped: pickerModel.toggle(userId, name)
        }
    }
}
