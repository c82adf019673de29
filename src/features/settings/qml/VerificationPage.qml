pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Verification badges" (operators): an @ID, one of the badges or none, and Save. The page
// stays with its inputs after a save, ready for the next one.
SettingsScaffold {
    id: page

    readonly property alias model: vm

    objectName: "verificationPage"
    title: S.t("Verification badges", "نشان‌های تأیید")

    VerificationModel {
        id: vm
    }

    component BadgeRow: ListRadio {
        id: badgeRow

        property string mark

        groupValue: vm.badge
        onChanged: v => vm.badge = v

        TextMetrics {
            id: titleWidth

            font: Theme.ts(15.5, 500)
            text: badgeRow.title
        }
        // The mark just after the title, on the side the text runs to.
        VerifiedBadge {
            visible: badgeRow.mark !== ""
            verified: badgeRow.mark
            size: 16
            anchors.left: parent.left
            anchors.leftMargin: 12 + titleWidth.advanceWidth
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Text {
        x: 16
        width: parent.width - 32
        text: S.t("Give a person, bot, group or channel a badge by its @ID.",
                  "به یک شخص، ربات، گروه یا کانال با شناسه‌اش نشان بدهید.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.ts(14)
        color: Theme.tokens.textSecondary
        horizontalAlignment: Text.AlignLeft
    }
    Item { width: 1; height: 12 }
    Item {
        x: 16
        width: parent.width - 32
        height: field.implicitHeight
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        Text {
            id: prefix

            anchors.verticalCenter: parent.verticalCenter
            x: 14
            text: "@ "
            textFormat: Text.PlainText
            font: Theme.ts(16)
            color: Theme.tokens.textSecondary
            z: 1
        }
        KitTextField {
            id: field

            objectName: "verify-username"
            width: parent.width
            leftPadding: 14 + prefix.implicitWidth
            placeholderText: "username"
            horizontalAlignment: TextInput.AlignLeft
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhPreferLatin
            onTextEdited: vm.username = text
            onAccepted: vm.save()
        }
    }
    Item { width: 1; height: 8 }
    ListSection {
        BadgeRow {
            objectName: "verify-blue"
            title: S.t("Verified (blue)", "تأییدشده (آبی)")
            value: "blue"
            mark: "blue"
        }
        BadgeRow {
            objectName: "verify-gold"
            title: S.t("Official (gold)", "رسمی (طلایی)")
            value: "gold"
            mark: "gold"
        }
        BadgeRow {
            objectName: "verify-gray"
            title: S.t("Organization (gray)", "سازمانی (خاکستری)")
            value: "gray"
            mark: "gray"
        }
        BadgeRow {
            objectName: "verify-none"
            title: S.t("No badge", "بدون نشان")
            value: "none"
        }
    }
    KitButton {
        objectName: "verify-save"
        x: 16
        width: parent.width - 32
        text: S.t("Save", "ذخیره")
        enabled: vm.canSave
        onClicked: vm.save()
    }
}
