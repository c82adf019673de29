import QtQuick
import Quorel.Ui

// A marked stand-in for a part of a profile still to come (the story highlights): its name and
// "coming soon", one line.
//
//   SlotPlaceholder { name: S.t("Highlights", "هایلایت‌ها") }
Row {
    id: slot

    property string name

    objectName: "slotPlaceholder"
    spacing: 6

    Icon {
        anchors.verticalCenter: parent.verticalCenter
        name: "construction"
        variant: "round"
        size: 16
        color: Theme.tokens.textHint
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: S.t(slot.name + ": coming soon", slot.name + ": به‌زودی")
        textFormat: Text.PlainText
        font: Theme.ts(12.5)
        color: Theme.tokens.textSecondary
    }
}
