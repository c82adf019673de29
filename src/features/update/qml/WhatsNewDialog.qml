import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Update

// "What's new": the notes of the versions since the one that ran before, and "Got it".
CardDialog {
    id: dialog

    property var notes: []
    property string buildVersion

    UpdateHead {
        icon: "auto_awesome"
        title: S.t("What's new", "تازه‌های کورل")
        onCloseClicked: dialog.close()

        Text {
            width: parent.width
            text: S.t("Version ", "نسخه‌ی ") + S.digitsOf(dialog.buildVersion)
            textFormat: Text.PlainText
            font: Theme.ts(12.5)
            color: Theme.tokens.textSecondary
        }
    }
    ReleaseNotesView {
        model: dialog.notes
        maxHeight: Math.max(80, (dialog.parent ? dialog.parent.height : 600) * 0.72 - 180)
    }
    KitButton {
        width: parent.width
        text: S.t("Got it", "متوجه شدم")
        onClicked: dialog.close()
    }
}
