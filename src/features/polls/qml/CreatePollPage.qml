pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Features.Polls
import Quorel.Kit
import Quorel.Ui

// The "New poll" panel of room `roomId`: the question, 2 to 12 answers, the two switches, who
// sees the results and the deadline; "Create" in the bar while the poll is valid. It closes
// once the poll is made; a failure keeps everything typed. The fields hold at most 500 and 200
// characters, counted and cut by the form (never inside an emoji).
Rectangle {
    id: page

    property double roomId
    readonly property alias form: pollForm

    objectName: "createPollPage"
    color: Theme.tokens.background

    CreatePollModel {
        id: pollForm

        roomId: page.roomId
        onCreated: Nav.close(page, true)
    }

    // One chip of the deadline: selected when the form's deadline is its value.
    component DeadlineChip: Rectangle {
        id: chip

        property int seconds
        property string label
        readonly property bool selected: pollForm.deadline === seconds

        implicitWidth: chipText.implicitWidth + 28
        implicitHeight: 34
        radius: 17
        color: selected ? Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.16)
                        : Theme.tokens.fill
        border.width: 1
        border.color: selected ? Theme.tokens.accent : Theme.tokens.divider
        Accessible.role: Accessible.RadioButton
        Accessible.name: label
        Accessible.checked: selected

        Text {
            id: chipText

            anchors.centerIn: parent
            text: chip.label
            textFormat: Text.PlainText
            font: Theme.ts(14, chip.selected ? 600 : 400)
            color: chip.selected ? Theme.tokens.accent : Theme.tokens.text
        }
        TapHandler {
            onTapped: pollForm.deadline = chip.seconds
        }
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("New poll", "نظرسنجی جدید")
        actions: [
            HeaderAction {
                objectName: "createPoll"
                anchors.verticalCenter: parent.verticalCenter
                label: S.t("Create", "ساختن")
                busy: pollForm.busy
                enabled: pollForm.valid
                opacity: pollForm.valid ? 1 : 0.45
                onPressed: if (pollForm.valid) pollForm.create()
            }
        ]
    }
    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column

            x: 16
            y: 16
            width: parent.width - 32
            spacing: 18

            LabeledField {
                width: parent.width
                label: S.t("Question", "پرسش")

                TextArea {
                    id: questionField

                    objectName: "pollQuestionField"
                    width: parent.width
                    height: Math.min(implicitHeight, 3 * font.pixelSize * 1.4 + topPadding + bottomPadding)
                    wrapMode: TextEdit.Wrap
                    font: Theme.ts(16)
                    color: Theme.tokens.text
                    selectByMouse: true
                    leftPadding: 14
                    rightPadding: 14
                    topPadding: 12
                    bottomPadding: 12
                    horizontalAlignment: TextEdit.AlignLeft
                    TextLimit.maximum: pollForm.questionLimit
                    onTextChanged: pollForm.question = text
                    background: Rectangle {
                        implicitHeight: 48
                        color: Theme.theme.inputFill
                        radius: Theme.theme.inputRadius
                        border.width: questionField.activeFocus ? Theme.theme.inputFocusedBorder.width
                                                                : Theme.theme.inputBorder.width
                        border.color: questionField.activeFocus ? Theme.theme.inputFocusedBorder.color
                                                                : Theme.theme.inputBorder.color
                    }
                }
            }
            LabeledField {
                width: parent.width
                label: S.t("Answers", "گزینه‌ها")

                Column {
                    width: parent.width
                    spacing: 8

                    Repeater {
                        model: pollForm.answers

                        Item {
                            id: answerRow

                            required property string modelData
                            required property int index

                            width: parent.width
                            height: answerField.implicitHeight

                            KitTextField {
                                id: answerField

                                objectName: "pollAnswerField"
                                anchors.left: parent.left
                                width: parent.width - (removeIcon.visible ? 44 : 0)
                                text: answerRow.modelData
                                placeholderText: S.t("Answer ", "گزینه‌ی ") + S.digits(answerRow.index + 1)
                                TextLimit.maximum: pollForm.answerLimit
                                onTextEdited: pollForm.setAnswer(answerRow.index, text)
                            }
                            HeaderIcon {
                                id: removeIcon

                                objectName: "pollRemoveAnswer"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                visible: pollForm.canRemove
                                icon: "close"
                                tooltip: S.t("Delete", "حذف")
                                onPressed: pollForm.removeAnswer(answerRow.index)
                            }
                        }
                    }
                    KitTextButton {
                        objectName: "pollAddAnswer"
                        visible: pollForm.canAdd
                        text: S.t("Add answer", "افزودن گزینه")
                        onClicked: pollForm.addAnswer()
                    }
                }
            }
            ListSection {
                width: parent.width
                header: S.t("Settings", "تنظیمات")

                ListSwitch {
                    objectName: "pollMultiple"
                    title: S.t("Multiple answers", "چند گزینه‌ای")
                    value: pollForm.multiple
                    onChanged: v => pollForm.multiple = v
                }
                ListSwitch {
                    objectName: "pollAnonymous"
                    title: S.t("Anonymous voting", "رأی ناشناس")
                    value: pollForm.anonymous
                    onChanged: v => pollForm.anonymous = v
                }
            }
            ListSection {
                width: parent.width
                header: S.t("Who sees the results", "چه کسانی نتیجه را ببینند")

                ListRadio {
                    title: S.t("Everyone, from the start", "همه، از همان ابتدا")
                    value: "always"
                    groupValue: pollForm.results
                    onChanged: v => pollForm.results = v
                }
                ListRadio {
                    title: S.t("Each person after voting", "هر کس پس از رأی دادن")
                    value: "after_vote"
                    groupValue: pollForm.results
                    onChanged: v => pollForm.results = v
                }
                ListRadio {
                    title: S.t("Everyone, after the poll closes", "همه، پس از پایان نظرسنجی")
                    value: "after_close"
                    groupValue: pollForm.results
                    onChanged: v => pollForm.results = v
                }
            }
            LabeledField {
                width: parent.width
                label: S.t("Deadline", "مهلت")

                Flow {
                    width: parent.width
                    spacing: 8

                    DeadlineChip { seconds: 0; label: S.t("No deadline", "بدون مهلت") }
                    DeadlineChip { seconds: 3600; label: S.t("1 hour", "۱ ساعت") }
                    DeadlineChip { seconds: 86400; label: S.t("1 day", "۱ روز") }
                    DeadlineChip { seconds: 604800; label: S.t("1 week", "۱ هفته") }
                }
            }
        }
    }
}
