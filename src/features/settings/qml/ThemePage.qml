pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Appearance": the theme, the appearance section (accent, chat background, message style,
// text size) and the display sections. Each choice is stored at once.
SettingsScaffold {
    objectName: "themePage"
    title: S.t("Appearance", "ظاهر")

    SettingsPrefsModel {
        id: prefs
    }

    ListSection {
        header: S.t("Theme", "قالب")

        Repeater {
            model: [
                { value: "system", title: S.t("System", "مطابق سیستم") },
                { value: "light", title: S.t("Light", "روشن") },
                { value: "dark", title: S.t("Dark", "تاریک") },
                { value: "black", title: S.t("Black", "سیاه") }
            ]

            ListRadio {
                required property var modelData

                objectName: "theme-" + modelData.value
                title: modelData.title
                value: modelData.value
                groupValue: prefs.theme
                onChanged: v => prefs.chooseTheme(v)
            }
        }
    }
    AppearanceSection {
        prefs: prefs
    }
    DisplaySections {
        prefs: prefs
    }
}
