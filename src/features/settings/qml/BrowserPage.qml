import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Browser": the choice is kept; links in messages open in the system's browser whatever it is.
SettingsScaffold {
    objectName: "browserPage"
    title: S.t("Browser", "مرورگر")

    SettingsPrefsModel {
        id: prefs
    }

    ListSection {
        ListRadio {
            objectName: "browser-in-app"
            title: S.t("In-app browser", "مرورگر داخل برنامه")
            icon: "web"
            value: true
            groupValue: prefs.inAppBrowser
            onChanged: v => prefs.chooseInAppBrowser(v)
        }
        ListRadio {
            objectName: "browser-system"
            title: S.t("System browser", "مرورگر سیستم\u200cعامل")
            icon: "open_in_browser"
            value: false
            groupValue: prefs.inAppBrowser
            onChanged: v => prefs.chooseInAppBrowser(v)
        }
    }
    ListInfo {
        message: S.t("Links in messages open in this browser.", "پیوندهای داخل پیام\u200cها با این مرورگر باز می\u200cشوند.")
    }
}
