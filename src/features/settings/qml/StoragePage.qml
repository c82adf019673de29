pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Data and storage": what the application keeps on this device and its two clears, the
// auto-download switches, then the account's space on the server as a ring and its limits.
// The device section shows at once ("…" while it is measured or cleared); only the server section
// waits for the server, on a spinner.
SettingsScaffold {
    id: page

    readonly property alias model: vm

    objectName: "storagePage"
    title: S.t("Data and storage", "داده و فضای ذخیره\u200cسازی")

    StoragePageModel {
        id: vm
    }
    SettingsPrefsModel {
        id: prefs
    }

    // Each clear asks first; a declined question changes nothing.
    function askClear(media) {
        const question = media
            ? S.t("Delete cached pictures, voices, videos and files from this device? They download again when you open them.",
                  "عکس\u200cها، صداها، ویدیوها و فایل\u200cهای ذخیره\u200cشده از این دستگاه پاک شوند؟ با باز کردن دوباره دانلود می\u200cشوند.")
            : S.t("This will clear all your offline data", "همه\u200cی داده\u200cهای آفلاین شما پاک می\u200cشود")
        Nav.confirm(page, question, {
            confirmText: S.t("Clear", "پاک کردن"),
            danger: true
        }).then(yes => {
            if (yes && vm)
                vm.clear(media)
        })
    }

    component SizeText: Text {
        textFormat: Text.PlainText
        font: Theme.ts(13)
        color: Theme.tokens.textSecondary
    }

    ListSection {
        header: S.t("On this device", "روی این دستگاه")

        ListItem {
            objectName: "storage-media"
            title: S.t("Media and files", "رسانه و فایل\u200cها")
            subtitle: S.t("Pictures, voices, videos and files opened here",
                          "عکس، صدا، ویدیو و فایل\u200cهایی که اینجا باز شده\u200cاند")
            icon: "perm_media"
            trailing: [
                SizeText {
                    objectName: "storage-media-size"
                    text: vm.mediaSize
                }
            ]
        }
        ListItem {
            objectName: "storage-chats"
            title: S.t("Chats", "گفتگوها")
            subtitle: S.t("The local copy of your messages", "نسخه\u200cی محلی پیام\u200cهای شما")
            icon: "chat"
            trailing: [
                SizeText {
                    objectName: "storage-chats-size"
                    text: vm.chatsSize
                }
            ]
        }
    }
    ListSection {
        ListItem {
            objectName: "storage-clearMedia"
            title: S.t("Clear media cache", "پاک کردن حافظه\u200cی رسانه")
            icon: "delete_sweep"
            color: Theme.tokens.danger
            disabled: !vm.canClear
            trailing: [
                SizeText {
                    objectName: "storage-clearMedia-size"
                    visible: text !== ""
                    text: vm.clearMediaSize
                }
            ]
            onTapped: page.askClear(true)
        }
        ListItem {
            objectName: "storage-clearChats"
            title: S.t("Clear local copy of chats", "پاک کردن نسخه\u200cی محلی گفتگوها")
            icon: "delete_outline"
            color: Theme.tokens.danger
            disabled: !vm.canClear
            onTapped: page.askClear(false)
        }
    }
    ListInfo {
        message: S.t("Everything stays on the server: clearing only frees space on this device.",
                     "همه\u200cچیز روی سرور می\u200cماند؛ پاک کردن فقط فضای این دستگاه را آزاد می\u200cکند.")
    }
    AutoDownloadSections {
        prefs: prefs
    }
    ListHeader {
        x: 14
        width: parent.width - 28
        title: S.t("Your space on the server", "فضای شما روی سرور")
    }
    Item {
        objectName: "storage-serverWaiting"
        visible: !vm.usageLoaded
        width: parent.width
        height: visible ? 120 : 0

        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }
    Item {
        visible: vm.usageLoaded
        width: parent.width
        height: visible ? 168 + 24 : 0

        UsageRing {
            objectName: "storage-ring"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8
            width: 168
            height: 168
            stroke: 12
            fraction: vm.ringFraction
            color: vm.ringDanger ? Theme.tokens.danger : Theme.tokens.accent
            trackColor: Qt.rgba(Theme.tokens.separator.r, Theme.tokens.separator.g,
                                Theme.tokens.separator.b, 0.4 * Theme.tokens.separator.a)

            Column {
                anchors.centerIn: parent
                width: parent.width - 40

                Text {
                    objectName: "storage-used"
                    width: parent.width
                    text: vm.usedSize
                    textFormat: Text.PlainText
                    font: Theme.ts(22, 800)
                    color: Theme.tokens.text
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "storage-limit"
                    width: parent.width
                    text: vm.limitLine
                    textFormat: Text.PlainText
                    font: Theme.ts(13)
                    color: Theme.tokens.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                }
            }
        }
    }
    ListSection {
        visible: vm.usageLoaded
        header: S.t("Your limits", "محدودیت\u200cهای شما")

        ListItem {
            objectName: "storage-largestFile"
            title: S.t("Largest file", "بزرگ\u200cترین فایل")
            icon: "upload_file"
            trailing: [
                SizeText {
                    text: vm.largestFile
                }
            ]
        }
        ListItem {
            objectName: "storage-members"
            title: S.t("Members in a group", "اعضای هر گروه")
            icon: "group"
            trailing: [
                SizeText {
                    text: vm.membersLimit
                }
            ]
        }
        ListItem {
            objectName: "storage-rooms"
            title: S.t("Groups and channels you made", "گروه\u200cها و کانال\u200cهای ساخته\u200cشده")
            icon: "forum"
            trailing: [
                SizeText {
                    text: vm.roomsLine
                }
            ]
        }
    }
    ListInfo {
        visible: vm.usageLoaded
        message: S.t("Channels have no member limit.", "کانال\u200cها محدودیت تعداد عضو ندارند.")
    }
}
