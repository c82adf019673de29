import QtQuick
import Quorel.Ui
import Quorel.Features.Settings

// "Display": the display sections alone.
SettingsScaffold {
    objectName: "displayPage"
    title: S.t("Display", "نمایش")

    SettingsPrefsModel {
        id: prefs
    }

    DisplaySections {
        prefs: prefs
    }
}
