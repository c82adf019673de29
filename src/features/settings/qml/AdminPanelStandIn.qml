import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// The operators' panel while its hub is still to come: the pages that are ready (the server's
// settings, SMS and the sticker packs), and a note that marks the rest as coming.
SettingsScaffold {
    id: page

    objectName: "adminPanelPage"
    title: S.t("Admin panel", "پنل مدیریت")

    component PanelRow: ListItem {
        id: panelRow

        property string file

        chevron: true
        minHeight: 48
        onTapped: Nav.push(panelRow, Qt.resolvedUrl(panelRow.file))
    }

    ListSection {
        PanelRow {
            objectName: "adminPanel-server"
            title: S.t("Server settings", "تنظیمات سرور")
            icon: "dns"
            file: "AdminPage.qml"
        }
        PanelRow {
            objectName: "adminPanel-sms"
            title: S.t("SMS (sign-in codes)", "پیامک (کد ورود)")
            icon: "sms"
            file: "SmsSettingsPage.qml"
        }
        PanelRow {
            objectName: "adminPanel-stickers"
            title: S.t("Sticker and GIF packs", "بسته‌های استیکر و گیف")
            icon: "emoji_emotions"
            file: "AdminStickerPacksPage.qml"
        }
    }
    ListInfo {
        objectName: "adminPanelComingSoon"
        message: S.t("Coming soon: the other pages of the admin panel are not ready yet",
                     "به\u200cزودی: دیگر صفحه‌های پنل مدیریت هنوز آماده نیست")
    }
}
