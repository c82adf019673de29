pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui

// Release notes: per release a "Version x" line with its date, the sections with their label
// chips and dotted items, a thin divider between releases.
ListView {
    id: list

    property real maxHeight: 400

    width: parent ? parent.width : 380
    height: Math.min(contentHeight, maxHeight)
    clip: true
    interactive: contentHeight > height
    boundsBehavior: Flickable.StopAtBounds

    delegate: Column {
        id: release

        required property var modelData
        required property int index

        width: list.width
        spacing: 8

        Row {
            anchors.left: parent.left
            spacing: 8

            Text {
                text: S.t("Version ", "نسخه‌ی ") + S.digitsOf(release.modelData.version)
                textFormat: Text.PlainText
                font: Theme.ts(14, 800)
                color: Theme.tokens.textHeading
            }
            Text {
                anchors.baseline: parent.children[0].baseline
                visible: release.modelData.date !== null && release.modelData.date !== undefined
                text: visible ? Calendar.date(release.modelData.date) : ""
                textFormat: Text.PlainText
                font: Theme.ts(12)
                color: Theme.tokens.textHint
            }
        }
        Repeater {
            model: release.modelData.sections

            Column {
                id: section

                required property var modelData

                width: release.width
                spacing: 6

                Rectangle {
                    readonly property color tone: section.modelData.tone === "added" ? "#2E9E5B"
                        : section.modelData.tone === "changed" ? Theme.tokens.accent
                        : section.modelData.tone === "fixed" ? "#E08A1E" : Theme.tokens.textSecondary

                    anchors.left: parent.left
                    visible: section.modelData.title !== ""
                    width: chip.implicitWidth + 16
                    height: chip.implicitHeight + 6
                    radius: 8
                    color: Qt.rgba(tone.r, tone.g, tone.b, 0.14)

                    Text {
                        id: chip

                        anchors.centerIn: parent
                        text: section.modelData.tone === "added" ? S.t("New", "تازه‌ها")
                            : section.modelData.tone === "changed" ? S.t("Changed", "تغییرها")
                            : section.modelData.tone === "fixed" ? S.t("Fixed", "رفع اشکال")
                            : section.modelData.title
                        textFormat: Text.PlainText
                        font: Theme.ts(11.5, 700)
                        color: parent.tone
                    }
                }
                Repeater {
                    model: section.modelData.items

                    Item {
                        id: item

                        required property string modelData

                        width: section.width
                        implicitHeight: itemText.implicitHeight

                        Rectangle {
                            anchors.left: parent.left
                            y: itemText.font.pixelSize * 0.55
                            width: 5
                            height: 5
                            radius: 2.5
                            color: Theme.tokens.textHint
                        }
                        Text {
                            id: itemText

                            anchors.left: parent.left
                            anchors.leftMargin: 15
                            width: item.width - 15
                            // Items sit beside their dot whatever their script.
                            horizontalAlignment: Text.AlignLeft
                            text: item.modelData
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Theme.ts(13.5)
                            lineHeight: 1.55
                            color: Theme.tokens.text
                        }
                    }
                }
            }
        }
        Item {
            visible: release.index < list.count - 1
            width: release.width
            height: 18

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 0.5
                color: Theme.tokens.separator
            }
        }
    }
}
