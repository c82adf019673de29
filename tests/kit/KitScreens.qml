import QtQuick
import Quorel.Ui
import Quorel.Kit

// The kit's frame in a window: a settings page with a page bar pushed over a first page; the
// test opens sheets, menus and dialogs over it.
Item {
    id: root

    property var answer: "none"
    property Item page: null

    width: 820
    height: 600
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    function sheet() {
        Nav.showActions(root, [
            { label: S.t("Mute", "بی‌صدا"), icon: "notifications_off" },
            { label: S.t("Pin", "سنجاق"), icon: "push_pin", id: "pin" },
            { label: S.t("Move to folder", "انتقال به پوشه"), icon: "folder", submenu: true },
            { label: S.t("Delete chat", "حذف گفتگو"), icon: "delete", danger: true, id: "delete" }
        ]).then(key => root.answer = key === undefined ? "dismissed" : key);
    }
    function menu(x, y) {
        Nav.showActions(root, [
            { label: S.t("Reply", "پاسخ"), icon: "reply" },
            { label: S.t("Copy text", "کپی متن"), icon: "content_copy", id: "copy" },
            { label: S.t("Forward", "هدایت"), icon: "forward", submenu: true },
            { label: S.t("Delete", "حذف"), icon: "delete", danger: true, id: "delete" }
        ], { at: Qt.point(x, y) }).then(key => root.answer = key === undefined ? "dismissed" : key);
    }
    function ask() {
        Nav.confirm(root, S.t("Leave this group?", "از این گروه خارج می‌شوید؟"),
                    { title: S.t("Leave group", "خروج از گروه"), danger: true })
            .then(yes => root.answer = yes);
    }
    function pushList() {
        Nav.push(root, listPage);
    }
    function pushSettings() {
        Nav.push(root, settingsPage);
    }

    Component {
        id: settingsPage

        Item {
            id: settings

            Component.onCompleted: root.page = settings

            PageBar {
                id: bar

                width: parent.width
                title: S.t("Privacy and security", "حریم خصوصی و امنیت")
                actions: [
                    Icon { name: "search"; size: 24; color: Theme.tokens.text; anchors.verticalCenter: parent.verticalCenter }
                ]
            }
            Text {
                anchors.top: bar.bottom
                anchors.left: parent.left
                anchors.margins: 16
                font: Theme.ts(15)
                color: Theme.tokens.textSecondary
                text: S.t("Who can see my phone number", "چه کسی شماره تلفن من را ببیند")
            }
        }
    }

    Component {
        id: listPage

        Item {
            id: listRoot

            Component.onCompleted: root.page = listRoot

            PageBar {
                id: listBar

                width: parent.width
                title: S.t("Settings", "تنظیمات")
            }
            Flickable {
                anchors.top: listBar.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                contentHeight: listColumn.implicitHeight
                clip: true

                Column {
                    id: listColumn

                    width: parent.width
                    topPadding: 12

                    ListSection {
                        objectName: "accountSection"
                        header: S.t("Account", "حساب")

                        ListItem {
                            objectName: "profileRow"
                            title: S.t("Edit profile", "ویرایش نمایه")
                            subtitle: S.t("Name, picture and bio", "نام، تصویر و درباره")
                            icon: "person"
                            chevron: true
                            onTapped: root.answer = "profile"
                        }
                        ListItem {
                            title: S.t("Unread chats", "گفتگوهای خوانده‌نشده")
                            icon: "chat"
                            trailing: [ UnreadBadge { count: 1200 } ]
                        }
                        ListItem {
                            objectName: "lockedRow"
                            title: S.t("Passcode lock", "قفل با رمز")
                            icon: "lock"
                            disabled: true
                            onTapped: root.answer = "locked"
                        }
                    }
                    ListSection {
                        header: S.t("Notifications", "اعلان‌ها")

                        ListSwitch {
                            objectName: "soundSwitch"
                            title: S.t("Sounds", "صداها")
                            subtitle: S.t("Play a sound for new messages", "پخش صدا برای پیام‌های تازه")
                            icon: "volume_up"
                            value: true
                            onChanged: v => root.answer = v
                        }
                        ListItem {
                            title: S.t("Delete account", "حذف حساب")
                            icon: "delete"
                            color: Theme.tokens.danger
                        }
                    }
                    ListInfo {
                        message: S.t("Muted chats still count in the unread badge.",
                                     "گفتگوهای بی‌صدا هم در شمار خوانده‌نشده‌ها می‌آیند.")
                    }
                    ListSection {
                        objectName: "themeSection"
                        header: S.t("Theme", "پوسته")

                        ListRadio {
                            objectName: "lightRadio"
                            title: S.t("Light", "روشن")
                            value: "light"
                            groupValue: "light"
                            onChanged: v => root.answer = "radio:" + v
                        }
                        ListRadio {
                            title: S.t("Dark", "تیره")
                            value: "dark"
                            groupValue: "light"
                        }
                    }
                }
            }
        }
    }

    NavigatorHost {
        initialPage: Component {
            Item {
                PageBar {
                    width: parent.width
                    title: S.t("Settings", "تنظیمات")
                }
            }
        }
    }
}
