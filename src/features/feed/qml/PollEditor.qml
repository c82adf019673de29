pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Features.Feed
import Quorel.Kit
import Quorel.Ui

// The composer's poll box: one field per answer (a delete button beside each above two),
// "Add answer" below twelve, the poll's length and the choice of several answers, and
// "Remove poll". It edits the composer's PostPollDraft.
//
//   PollEditor { width: parent.width; poll: composer.poll }
Rectangle {
    id: editor

    required property PostPollDraft poll
    readonly property var lengthLabels: [S.t("1 hour", "۱ ساعت"), S.t("1 day", "۱ روز"), S.t("1 week", "۱ هفته"), S.t("No deadline", "بدون مهلت")]

    objectName: "composer-poll"
    implicitHeight: column.implicitHeight
    radius: 14
    color: "transparent"
    border.width: 1
    border.color: Theme.tokens.separator

    Column {
        id: column

        width: parent.width

        Item {
            width: parent.width
            height: 8
        }
        Repeater {
            model: editor.poll.count
            delegate: Item {
                id: answerRow

                required property int index

                width: column.width
                height: answer.implicitHeight + 8

                KitTextField {
                    id: answer

                    objectName: "poll-option-" + answerRow.index
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.right: remove.visible ? remove.left : parent.right
                    anchors.rightMargin: remove.visible ? 4 : 12
                    topPadding: 8
                    bottomPadding: 8
                    font: Theme.ts(15)
                    placeholderText: S.t("Answer ", "گزینه‌ی ") + S.digits(answerRow.index + 1)
                    text: editor.poll.answers[answerRow.index] ?? ""
                    onTextEdited: editor.poll.setAnswer(answerRow.index, text)
                }
                AbstractButton {
                    id: remove

                    objectName: "poll-remove-option-" + answerRow.index
                    visible: editor.poll.canDelete
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: answer.verticalCenter
                    width: 32
                    height: 32
                    hoverEnabled: true
                    Accessible.name: S.t("Delete", "حذف")
                    contentItem: Icon {
                        name: "close"
                        size: 20
                        color: Theme.tokens.textSecondary
                    }
                    KitToolTip {
                        shown: remove.hovered
                        text: S.t("Delete", "حذف")
                    }
                    onClicked: editor.poll.removeAnswer(answerRow.index)
                }
            }
        }
        Item {
            visible: editor.poll.canAdd
            width: parent.width
            height: visible ? add.implicitHeight : 0

            AbstractButton {
                id: add

                objectName: "poll-add-option"
                anchors.left: parent.left
                anchors.leftMargin: 8
                implicitHeight: 40
                implicitWidth: contentItem.implicitWidth + 16
                hoverEnabled: true
                Accessible.name: S.t("Add answer", "افزودن گزینه")
                contentItem: Row {
                    spacing: 6
                    leftPadding: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "add"
                        size: 20
                        color: Theme.tokens.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: S.t("Add answer", "افزودن گزینه")
                        textFormat: Text.PlainText
                        font: Theme.ts(14, Font.DemiBold)
                        color: Theme.tokens.accent
                    }
                }
                onClicked: editor.poll.addAnswer()
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.tokens.separator
        }
        Item {
            width: parent.width
            height: 48

            Icon {
                id: clock

                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "schedule"
                size: 20
                color: Theme.tokens.textSecondary
            }
            Text {
                anchors.left: clock.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: S.t("Poll length", "مدت نظرسنجی")
                textFormat: Text.PlainText
                font: Theme.ts(14.5)
                color: Theme.tokens.text
            }
            AbstractButton {
                id: length

                objectName: "poll-length"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 36
                implicitWidth: contentItem.implicitWidth + 16
                hoverEnabled: true
                Accessible.name: S.t("Poll length", "مدت نظرسنجی")
                contentItem: Row {
                    leftPadding: 8
                    spacing: 2
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: editor.lengthLabels[editor.poll.lengthIndex]
                        textFormat: Text.PlainText
                        font: Theme.ts(14, Font.DemiBold)
                        color: Theme.tokens.accent
                    }
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "arrow_drop_down"
                        size: 20
                        color: Theme.tokens.accent
                    }
                }
                KitToolTip {
                    shown: length.hovered && !lengthMenu.visible
                    text: S.t("Poll length", "مدت نظرسنجی")
                }
                onClicked: lengthMenu.open()

                Menu {
                    id: lengthMenu

                    objectName: "poll-length-menu"
                    y: length.height

                    Repeater {
                        model: editor.lengthLabels
                        delegate: MenuItem {
                            required property int index
                            required property string modelData

                            objectName: "poll-length-" + index
                            height: 48
                            text: modelData
                            font: Theme.ts(14)
                            onTriggered: editor.poll.lengthIndex = index
                        }
                    }
                }
            }
        }
        Item {
            width: parent.width
            height: 48

            Icon {
                id: checklist

                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "checklist"
                size: 20
                color: Theme.tokens.textSecondary
            }
            Text {
                anchors.left: checklist.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: S.t("Multiple answers", "چند گزینه‌ای")
                textFormat: Text.PlainText
                font: Theme.ts(14.5)
                color: Theme.tokens.text
            }
            KitSwitch {
                objectName: "poll-multiple"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                scale: 0.8
                checked: editor.poll.multiple
                onToggled: editor.poll.multiple = checked
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.tokens.separator
        }
        AbstractButton {
            id: removePoll

            objectName: "poll-remove"
            width: parent.width
            height: 42
            hoverEnabled: true
            Accessible.name: S.t("Remove poll", "حذف نظرسنجی")
            background: Rectangle {
                color: removePoll.hovered ? Theme.tokens.hover : "transparent"
                radius: 14
                // Only the bottom corners follow the box.
                Rectangle {
                    width: parent.width
                    height: parent.radius
                    color: parent.color
                }
            }
            contentItem: Text {
                text: S.t("Remove poll", "حذف نظرسنجی")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Theme.ts(14.5, Font.DemiBold)
                color: Theme.tokens.danger
            }
            onClicked: editor.poll.stop()
        }
    }
}
