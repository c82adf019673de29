import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// The three display sections of the appearance and display pages: how the chats list draws
// its rows, how it sorts them, and whether chats show system messages.
Column {
    id: sections

    required property SettingsPrefsModel prefs

    width: parent ? parent.width : implicitWidth

    ListSection {
        header: S.t("Display", "نمایش")

        ListRadio {
            objectName: "display-expanded"
            title: S.t("Expanded", "ابعاد کامل")
            icon: "view_headline"
            value: "expanded"
            groupValue: sections.prefs.displayMode
            onChanged: v => sections.prefs.chooseDisplayMode(v)
        }
        ListRadio {
            objectName: "display-condensed"
            title: S.t("Condensed", "فشرده")
            icon: "view_list"
            value: "condensed"
            groupValue: sections.prefs.displayMode
            onChanged: v => sections.prefs.chooseDisplayMode(v)
        }
        ListSwitch {
            objectName: "show-avatars"
            title: S.t("Show avatars", "نمایش آواتار")
            icon: "portrait"
            value: sections.prefs.showAvatars
            onChanged: v => sections.prefs.chooseShowAvatars(v)
        }
    }
    ListSection {
        header: S.t("Sort by", "مرتب\u200cسازی بر اساس")

        ListRadio {
            objectName: "sort-activity"
            title: S.t("Activity", "فعالیت")
            icon: "schedule"
            value: "activity"
            groupValue: sections.prefs.sortBy
            onChanged: v => sections.prefs.chooseSortBy(v)
        }
        ListRadio {
            objectName: "sort-name"
            title: S.t("Name", "نام")
            icon: "sort_by_alpha"
            value: "name"
            groupValue: sections.prefs.sortBy
            onChanged: v => sections.prefs.chooseSortBy(v)
        }
    }
    ListSection {
        ListSwitch {
            objectName: "hide-system"
            title: S.t("Hide system messages", "پنهان کردن پیام\u200cهای سیستمی")
            icon: "notes"
            value: sections.prefs.hideSystemMessages
            onChanged: v => sections.prefs.chooseHideSystemMessages(v)
        }
    }
}
