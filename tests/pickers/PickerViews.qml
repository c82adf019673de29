import QtQuick
import Quorel.Ui
import Quorel.Pickers

// The pickers on one page for screenshots: the emoji picker, the day picker, the phone field
// and the two-tab picker on its stickers tab.
Rectangle {
    id: page

    property alias phone: phone
    property alias emoji: emoji
    property alias days: days

    width: 1140
    height: 520
    color: Theme.tokens.backgroundAlt
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Row {
        x: 16
        y: 16
        spacing: 16

        EmojiPicker {
            id: emoji

            width: 360
            height: 400
            radius: 12
        }

        Column {
            spacing: 16

            Rectangle {
                width: 340
                height: days.implicitHeight
                radius: 16
                color: Theme.tokens.popup(Theme.tokens.card)

                DayPicker {
                    id: days

                    anchors.fill: parent
                    initial: new Date(2025, 2, 5, 10)
                }
            }

            PhoneField {
                id: phone

                width: 340
                countries: [{ code: "IR", dial: "98", name: S.t("Iran", "ایران"), digits: 10 },
                            { code: "AE", dial: "971", name: S.t("United Arab Emirates", "امارات"), digits: 9 }]
            }
        }

        EmojiStickerPicker {
            width: 380
            height: 440
            stickers: true
            tab: 1
        }
    }
}
