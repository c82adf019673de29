import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Security and privacy" while the rest of that page is still to come: the two-step row, its
// "Privacy" section, and a note that marks the page as not finished.
SettingsScaffold {
    id: page

    objectName: "securityPage"
    title: S.t("Security and privacy", "امنیت و حریم خصوصی")

    ListSection {
        ListItem {
            id: twoStep

            objectName: "securityTwoStep"
            title: S.t("Two-step verification", "تأیید دومرحله\u200cای")
            icon: "shield"
            chevron: true
            onTapped: Nav.push(twoStep, Qt.resolvedUrl("TwoStepPage.qml"))
        }
    }
    PrivacyRows {}
    ListInfo {
        objectName: "securityComingSoon"
        message: S.t("Coming soon: the screen lock and the other security settings of this page are not ready yet",
                     "به\u200cزودی: قفل صفحه و دیگر تنظیمات امنیتی این صفحه هنوز آماده نیست")
    }
}
