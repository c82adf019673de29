import QtQuick
import Quorel.Ui
import Quorel.Pickers
import Quorel.Kit

// A month grid in the window's calendar for picking one day: the month and year boxes between
// the arrows, the weekday letters and six weeks of days. A tap on an enabled day closes the
// dialog that holds the picker with that day's local midnight (see Pickers.showDayPicker).
Item {
    id: picker

    property alias initial: days.initial
    property alias last: days.last

    signal picked(date day)

    implicitWidth: 340
    implicitHeight: column.implicitHeight + 12 + 16

    DayPickerModel {
        id: days
    }

    Column {
        id: column

        x: 8
        y: 12
        width: parent.width - 16
        spacing: 8

        Item {
            width: parent.width
            height: 40

            IconArrow {
                id: back

                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                icon: S.rtl ? "chevron_right" : "chevron_left"
                enabled: days.canGoBack
                label: S.t("Previous month", "ماه قبل")
                onClicked: days.shift(-1)
            }

            Row {
                anchors.centerIn: parent
                spacing: 8

                CompactBox {
                    label: days.monthLabel
                    entries: days.months
                    current: days.month
                    onChosen: value => days.chooseMonth(value)
                }

                CompactBox {
                    label: days.yearLabel
                    entries: days.years
                    current: days.year
                    onChosen: value => days.chooseYear(value)
                }
            }

            IconArrow {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon: S.rtl ? "chevron_left" : "chevron_right"
                enabled: days.canGoForward
                label: S.t("Next month", "ماه بعد")
                onClicked: days.shift(1)
            }
        }

        Grid {
            id: grid

            width: parent.width
            columns: 7

            Repeater {
                model: days.weekdayLetters

                Text {
                    required property string modelData

                    width: parent ? parent.width / 7 : 0
                    height: 28
                    text: modelData
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: Theme.ts(12)
                    color: Theme.tokens.textHint
                }
            }

            Repeater {
                model: days.cells
                onItemAdded: (index, item) => {
                    const cell = item as DayCell;
                    if (cell)
                        cell.chosen.connect(instant => {
                            picker.picked(instant);
                            Nav.close(picker, instant);
                        });
                }

                DayCell {}
            }
        }
    }

}
