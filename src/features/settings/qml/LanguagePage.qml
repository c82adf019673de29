pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Language and localization": the interface language, the date format and, only under the
// Lunar Hijri calendar, its adjustment in days.
SettingsScaffold {
    objectName: "languagePage"
    title: S.t("Language and localization", "زبان و بومی\u200cسازی")

    SettingsPrefsModel {
        id: prefs
    }

    ListSection {
        header: S.t("Language", "زبان")

        // Each language is named in its own language, in both interfaces.
        ListRadio {
            objectName: "language-en"
            title: "English"
            value: "en"
            groupValue: prefs.languageCode
            onChanged: v => prefs.chooseLanguage(v)
        }
        ListRadio {
            objectName: "language-fa"
            title: "فارسی"
            value: "fa"
            groupValue: prefs.languageCode
            onChanged: v => prefs.chooseLanguage(v)
        }
    }
    ListSection {
        header: S.t("Date format", "فرمت تاریخ")

        ListRadio {
            objectName: "calendar-gregorian"
            title: S.t("Gregorian", "میلادی")
            icon: "translate"
            value: "gregorian"
            groupValue: prefs.calendar
            onChanged: v => prefs.chooseCalendar(v)
        }
        ListRadio {
            objectName: "calendar-shamsi"
            title: S.t("Solar Hijri (Shamsi)", "شمسی")
            icon: "public"
            value: "shamsi"
            groupValue: prefs.calendar
            onChanged: v => prefs.chooseCalendar(v)
        }
        ListRadio {
            objectName: "calendar-hijri"
            title: S.t("Lunar Hijri", "قمری")
            icon: "nightlight"
            value: "hijri"
            groupValue: prefs.calendar
            onChanged: v => prefs.chooseCalendar(v)
        }
    }
    ListSection {
        objectName: "lunarSection"
        visible: prefs.lunarShown
        header: S.t("Lunar calendar adjustment (days)", "تنظیم تقویم قمری (روز)")

        Repeater {
            model: prefs.lunarOffsets

            ListRadio {
                required property var modelData

                objectName: "lunar-" + modelData.label
                // "-2" reads left to right in either interface.
                title: S.ltrIsolate(modelData.label)
                value: modelData.value
                groupValue: prefs.hijriOffset
                onChanged: v => prefs.chooseHijriOffset(v)
            }
        }
    }
}
