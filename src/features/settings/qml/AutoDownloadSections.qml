pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// The media auto-download switches: Images, Audio and Video, once for Wi-Fi and once for
// mobile data. Each change stores one flag of one network at once.
//
//   AutoDownloadSections { prefs: prefsModel }
Column {
    id: sections

    required property SettingsPrefsModel prefs

    width: parent ? parent.width : implicitWidth

    Repeater {
        model: [{
                "network": "wifi",
                "name": S.t("Wi-Fi", "وای\u200cفای")
            }, {
                "network": "cellular",
                "name": S.t("Mobile data", "اینترنت همراه")
            }]

        ListSection {
            id: section

            required property var modelData
            readonly property var flags: modelData.network === "wifi" ? sections.prefs.autoDownloadWifi
                                                                      : sections.prefs.autoDownloadCellular

            width: sections.width
            header: S.t("Media auto-download", "دانلود خودکار") + " · " + modelData.name

            ListSwitch {
                objectName: "auto-" + section.modelData.network + "-images"
                title: S.t("Images", "عکس\u200cها")
                icon: "image"
                value: section.flags[0]
                onChanged: v => sections.prefs.chooseAutoDownload(section.modelData.network, "images", v)
            }
            ListSwitch {
                objectName: "auto-" + section.modelData.network + "-audio"
                title: S.t("Audio", "صدا")
                icon: "mic"
                value: section.flags[1]
                onChanged: v => sections.prefs.chooseAutoDownload(section.modelData.network, "audio", v)
            }
            ListSwitch {
                objectName: "auto-" + section.modelData.network + "-video"
                title: S.t("Video", "ویدیو")
                icon: "videocam"
                value: section.flags[2]
                onChanged: v => sections.prefs.chooseAutoDownload(section.modelData.network, "video", v)
            }
        }
    }
}
