pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// "What are you into?": twelve topic chips (every topic but "other") to pick interests from,
// then "Not now" (in the card) or "Cancel" (in the dialog), which answer `answered(null)`, and
// Continue, which answers `answered(keys)` with the chosen keys in the fixed topic order ("other"
// kept when it was among `initial`). The choice is the model's, made from `initial` once.
Item {
    id: chooser

    property var initial: []
    property bool inCard: false
    readonly property alias model: vm

    signal answered(var keys)

    implicitWidth: 400
    implicitHeight: column.implicitHeight + 20 + 12

    InterestsChooserModel {
        id: vm

        initial: chooser.initial
    }

    Column {
        id: column

        x: 20
        y: 20
        width: parent.width - 40

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "interests"
            size: 32
            color: Theme.tokens.accent
        }
        Item { width: 1; height: 8 }
        Text {
            width: parent.width
            text: S.t("What are you into?", "به چه موضوع‌هایی علاقه دارید؟")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.ts(17, 700)
            color: Theme.tokens.text
        }
        Item { width: 1; height: 6 }
        Text {
            width: parent.width
            text: S.t("Pick a few topics: For you will show more of them. You can change them later in My topics.",
                      "چند موضوع انتخاب کنید تا «برای شما» بیشتر از آن‌ها نشان دهد. بعداً هم از «موضوع‌های من» عوضشان کنید.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            lineHeight: 1.6
            font: Theme.ts(13.5)
            color: Theme.tokens.textSecondary
        }
        Item { width: 1; height: 14 }
        // The chips wrap; the block they make is centred (a Flow places its lines from one
        // side).
        Item {
            width: parent.width
            height: chips.height

        Flow {
            id: chips

            property real shift: 0

            x: shift
            width: parent.width
            spacing: 8
            onPositioningComplete: {
                let low = width;
                let high = 0;
                for (let i = 0; i < children.length; ++i) {
                    const c = children[i];
                    if (!c.visible || c.width <= 0)
                        continue;
                    low = Math.min(low, c.x);
                    high = Math.max(high, c.x + c.width);
                }
                shift = high > low ? (width - (high - low)) / 2 - low : 0;
            }

            Repeater {
                model: vm.chips

                delegate: Rectangle {
                    id: chip

                    required property string key
                    required property string label
                    required property bool selected

                    objectName: "interest-" + key
                    width: chipText.implicitWidth + 28
                    height: 34
                    radius: height / 2
                    color: selected ? Qt.alpha(Theme.tokens.accent, 0.18) : "transparent"
                    border.width: 1
                    border.color: selected ? Theme.tokens.accent : Theme.tokens.separator

                    Text {
                        id: chipText

                        anchors.centerIn: parent
                        text: chip.label
                        textFormat: Text.PlainText
                        font: Theme.ts(13.5, chip.selected ? 700 : 500)
                        color: chip.selected ? Theme.tokens.accent : Theme.tokens.text
                    }
                    TapHandler {
                        onTapped: vm.toggle(chip.key)
                    }
                }
            }
        }
        }
        Item { width: 1; height: 18 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            Rectangle {
                objectName: "interests-dismiss"
                width: Math.max(110, dismissText.implicitWidth + 44)
                height: 42
                radius: 21
                color: "transparent"
                border.width: 1
                border.color: Theme.tokens.separator

                Text {
                    id: dismissText

                    anchors.centerIn: parent
                    text: chooser.inCard ? S.t("Not now", "بعداً") : S.t("Cancel", "انصراف")
                    textFormat: Text.PlainText
                    font: Theme.ts(14, 600)
                    color: Theme.tokens.textSecondary
                }
                TapHandler {
                    onTapped: chooser.answered(null)
                }
            }
            Rectangle {
                objectName: "interests-done"
                width: Math.max(140, doneText.implicitWidth + 52)
                height: 42
                radius: 21
                color: Theme.tokens.accent

                Text {
                    id: doneText

                    anchors.centerIn: parent
                    text: S.t("Continue", "ادامه")
                    textFormat: Text.PlainText
                    font: Theme.ts(14, 700)
                    color: "white"
                }
                TapHandler {
                    onTapped: chooser.answered(vm.result())
                }
            }
        }
        Item { width: 1; height: 8 }
    }
}
