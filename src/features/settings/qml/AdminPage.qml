import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Organisation administration" (operators): the two server-wide switches, the iPhone app's
// link and the way to the verification badges. Until the settings arrive only the badges row
// shows, under a spinner.
SettingsScaffold {
    id: page

    readonly property alias model: vm

    objectName: "adminPage"
    title: S.t("Organisation administration", "مدیریت سازمان")

    AdminPageModel {
        id: vm
    }

    function editLink() {
        Nav.promptText(page, S.t("iPhone app link", "لینک برنامه‌ی آیفون"), {
            hint: "https://apps.apple.com/app/id…",
            initial: vm.iosUrl,
            leftToRight: true,
            submitOnEnter: true
        }).then(text => {
            if (text !== undefined && vm)
                vm.setIosUrl(text)
        })
    }

    Item {
        objectName: "admin-loading"
        visible: !vm.loaded
        width: parent.width
        height: visible ? 96 : 0

        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }

    ListSection {
        visible: vm.loaded

        ListSwitch {
            objectName: "admin-internal-push"
            title: S.t("Internal notification channel", "کانال داخلی اعلان")
            subtitle: S.t("Use the app's own connection instead of Firebase. Turn on when international internet is unavailable.",
                          "به‌جای Firebase از اتصال خود برنامه استفاده می‌شود. هنگام قطعی اینترنت بین‌الملل روشن کنید.")
            icon: "notifications_active"
            value: vm.internalPush
            onChanged: v => vm.toggle("internal_push_channel", v)
        }
        ListSwitch {
            objectName: "admin-explore-classic"
            title: S.t("Explore as a picture grid", "«شبکه» به شکل جدول تصاویر")
            subtitle: S.t("Off: Explore shows posts, replies and communities as on X. On: the earlier grid of channel posts.",
                          "خاموش: «شبکه» مثل ایکس پست‌ها، پاسخ‌ها و کامیونیتی‌ها را نشان می‌دهد. روشن: همان جدول قبلی پست‌های کانال‌ها.")
            icon: "grid_view"
            value: vm.exploreClassic
            onChanged: v => vm.toggle("explore_classic", v)
        }
    }
    Item { visible: vm.loaded; width: 1; height: visible ? 8 : 0 }
    ListSection {
        visible: vm.loaded

        ListItem {
            objectName: "admin-ios-url"
            title: S.t("iPhone app link", "لینک برنامه‌ی آیفون")
            subtitle: vm.iosUrl !== "" ? vm.iosUrl
                                       : S.t("The App Store link shown to iPhone users of the web app",
                                             "لینک App Store که به کاربران آیفونِ نسخه‌ی وب نشان داده می‌شود")
            icon: "phone_iphone"
            chevron: true
            minHeight: 48
            onTapped: page.editLink()
        }
    }
    Item { visible: vm.loaded; width: 1; height: visible ? 8 : 0 }
    ListSection {
        ListItem {
            id: badges

            objectName: "admin-verification"
            title: S.t("Verification badges", "نشان‌های تأیید")
            subtitle: S.t("Give a person, bot, group or channel a badge by its @ID.",
                          "به یک شخص، ربات، گروه یا کانال با شناسه‌اش نشان بدهید.")
            icon: "verified"
            chevron: true
            minHeight: 48
            onTapped: Nav.push(badges, Qt.resolvedUrl("VerificationPage.qml"))
        }
    }
}
