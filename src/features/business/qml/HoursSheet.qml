pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui

// The week of a business's opening hours: the title, the status it was opened with (green
// while open, red while closed) and seven days from today on, today in bold. It shows what it
// was given until it is closed.
//
//   Business.showHoursSheet(card, profile.hours, Business.hoursStatus(S.localeName, profile.hours))
// (which fills `rows` from the hours and opens it through Business.businessSheet).
Item {
    id: sheet

    /// [{day, name, hours, today, closed}], today first.
    property var rows: []
    property bool open: false
    property string statusText
    readonly property color statusColour: open ? "#1A9E5C" : "#E5484D"

    objectName: "hours-sheet"
    width: parent ? parent.width : 400
    implicitWidth: 400
    implicitHeight: column.implicitHeight + 40

    Column {
        id: column

        x: 20
        y: 20
        width: parent.width - 40
        spacing: 14

        Row {
            width: parent.width
            spacing: 10

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "schedule"
                variant: "outlined"
                size: 22
                color: Theme.tokens.textHeading
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: S.t("Opening hours", "ساعات کاری")
                textFormat: Text.PlainText
                font: Theme.ts(17, 700)
                color: Theme.tokens.textHeading
            }
        }

        Rectangle {
            objectName: "hours-status"
            width: parent.width
            height: status.implicitHeight + 20
            radius: 12
            color: Qt.rgba(sheet.statusColour.r, sheet.statusColour.g, sheet.statusColour.b, 0.1)

            Rectangle {
                id: dot

                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: sheet.statusColour
            }
            Text {
                id: status

                objectName: "hours-status-text"
                anchors.left: dot.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.statusText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.ts(14, 600)
                color: sheet.statusColour
            }
        }

        Column {
            width: parent.width

            Repeater {
                model: sheet.rows

                Item {
                    id: row

                    required property var modelData
                    required property int index
                    readonly property bool separated: index < sheet.rows.length - 1
                    readonly property color colour: modelData.today ? Theme.tokens.textHeading
                                                                    : Theme.tokens.textSecondary

                    objectName: "hours-row"
                    width: parent.width
                    height: 44

                    Text {
                        objectName: "hours-day"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        font: Theme.ts(14, row.modelData.today ? 700 : 400)
                        color: row.colour
                    }
                    Text {
                        objectName: "hours-time"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        // Shifts alone have no right-to-left letter: the mark keeps them in
                        // the line's order (the first shift at the right) in Persian.
                        text: (S.rtl ? "\u200F" : "") + row.modelData.hours
                        textFormat: Text.PlainText
                        font: Theme.ts(14, row.modelData.today ? 700 : 400)
                        color: row.modelData.closed ? "#E5484D" : row.colour
                    }
                    Rectangle {
                        objectName: "hours-separator"
                        visible: row.separated
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 0.5
                        // A hairline: drawn at its share of a pixel where it covers less.
                        antialiasing: true
                        color: Theme.tokens.separator
                        opacity: 0.7
                    }
                }
            }
        }
    }
}
