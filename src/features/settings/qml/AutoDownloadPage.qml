import QtQuick
import Quorel.Ui
import Quorel.Features.Settings

// "Media auto-download": the auto-download switches alone.
SettingsScaffold {
    objectName: "autoDownloadPage"
    title: S.t("Media auto-download", "دانلود خودکار")

    SettingsPrefsModel {
        id: prefs
    }

    AutoDownloadSections {
        prefs: prefs
    }
}
