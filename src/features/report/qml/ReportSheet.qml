pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Report

// The report sheet: the subjects to choose from, then the chosen one with the details field and
// "Send report". It closes with true once the report was sent; it scrolls when it does not fit.
//
//   Nav.showSheet(page, Qt.resolvedUrl("ReportSheet.qml"),
//                 { maxWidth: 560, properties: { title: t, userId: 12, roomId: 7, seq: 40 } })
// (Report.showReport opens it so.)
Item {
    id: sheet

    property string title
    property double userId
    property double roomId
    property double seq
    readonly property alias model: vm

    width: parent ? parent.width : 480
    implicitHeight: body.implicitHeight + 24

    ReportSheetModel {
        id: vm

        userId: sheet.userId
        roomId: sheet.roomId
        seq: sheet.seq
        onSent: Nav.close(sheet, true)
    }

    Flickable {
        anchors.fill: parent
        contentHeight: body.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body

            width: parent.width
            spacing: 4

            Text {
                objectName: "report-title"
                x: 20
                width: parent.width - 40
                text: sheet.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.ts(17, 700)
                color: Theme.tokens.textHeading
            }
            Text {
                objectName: "report-line"
                x: 20
                width: parent.width - 40
                bottomPadding: 8
                text: vm.subject === "" ? S.t("What is your report about?", "موضوع گزارش شما چیست؟")
                                        : S.t("The author does not see your name.", "نام شما به نویسنده نشان داده نمی‌شود.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.ts(14)
                color: Theme.tokens.textSecondary
            }

            // Choosing: one row per subject.
            Repeater {
                model: vm.subject === "" ? vm.subjects : []

                delegate: ItemDelegate {
                    id: row

                    required property var modelData

                    objectName: "report-" + modelData.key
                    width: body.width
                    height: 48
                    leftPadding: 20
                    rightPadding: 16
                    background: Rectangle {
                        color: row.hovered || row.pressed ? Theme.tokens.hover : "transparent"
                    }
                    contentItem: Row {
                        spacing: 16

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: row.modelData.icon
                            variant: row.modelData.variant
                            size: 22
                            color: Theme.tokens.textSecondary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: row.availableWidth - 22 - 20 - 32
                            text: row.modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                            font: Theme.ts(15)
                            color: Theme.tokens.text
                        }
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron_right"
                            size: 20
                            color: Theme.tokens.textSecondary
                        }
                    }
                    onClicked: vm.choose(modelData.key)
                }
            }

            // Chosen: the subject, the details and "Send report".
            Column {
                visible: vm.subject !== ""
                x: 20
                width: parent.width - 40
                spacing: 12

                Item {
                    width: parent.width
                    height: 44

                    Icon {
                        id: chosenIcon

                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        name: vm.chosen.icon ?? ""
                        variant: vm.chosen.variant ?? "filled"
                        size: 22
                        color: Theme.tokens.accent
                    }
                    Text {
                        objectName: "report-chosen"
                        anchors.left: chosenIcon.right
                        anchors.leftMargin: 14
                        anchors.right: change.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: vm.chosen.label ?? ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.ts(15, 600)
                        color: Theme.tokens.text
                    }
                    KitTextButton {
                        id: change

                        objectName: "report-change"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: S.t("Change", "تغییر")
                        enabled: !vm.busy
                        onClicked: vm.change()
                    }
                }
                LabeledField {
                    width: parent.width
                    label: S.t("Details (optional)", "توضیح (اختیاری)")

                    Rectangle {
                        width: parent.width
                        height: Math.max(3 * 22 + 20, Math.min(words.implicitHeight, 6 * 22 + 20))
                        radius: Theme.theme.inputRadius
                        color: Theme.theme.inputFill
                        border.width: words.activeFocus ? 2 : 1
                        border.color: words.activeFocus ? Theme.tokens.accent : Theme.tokens.divider

                        Flickable {
                            id: wordsScroll

                            anchors.fill: parent
                            contentHeight: words.implicitHeight
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds

                            TextArea.flickable: TextArea {
                                id: words

                                objectName: "report-words"
                                placeholderText: S.t("If needed, tell us a little more", "اگر لازم است، کمی بیشتر توضیح دهید")
                                placeholderTextColor: Theme.theme.inputHintColor
                                text: vm.details
                                wrapMode: TextEdit.Wrap
                                textFormat: TextEdit.PlainText
                                font: Theme.ts(15)
                                color: Theme.tokens.text
                                leftPadding: 12
                                rightPadding: 12
                                topPadding: 10
                                bottomPadding: 10
                                background: null
                                onTextChanged: {
                                    if (length > vm.maxDetails)
                                        remove(vm.maxDetails, length)
                                    else
                                        vm.details = text
                                }
                            }
                        }
                    }
                }
                Text {
                    objectName: "report-failed"
                    visible: vm.failed
                    width: parent.width
                    text: S.t("Something went wrong", "مشکلی پیش آمد")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(14)
                    color: Theme.tokens.danger
                }
                KitButton {
                    objectName: "report-send"
                    width: parent.width
                    text: S.t("Send report", "ارسال گزارش")
                    enabled: !vm.busy
                    onClicked: vm.send()
                }
            }
        }
    }
}
