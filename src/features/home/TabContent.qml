import QtQuick
import Quorel.Ui
import Quorel.Features.Home

// The content of the effective tab (the single column when narrow, the list column when wide)
// over the apps tab, which is kept alive from the first time it shows. Every screen here is a
// placeholder until its own part of the application arrives: the chats list, the ads and
// explore pages, the settings list and sidebar, the own profile and the contacts page.
Item {
    id: content

    property HomeView view: null
    property int roomId: 0

    readonly property string kind: view ? view.content : "chatsList"
    readonly property bool backBar: kind === "contacts" || (kind === "settingsPane" && view !== null && view.settingsBack)

    // The apps tab: built the first time tab 1 shows, then hidden while other tabs show.
    Loader {
        anchors.fill: parent
        active: content.view !== null && content.view.appsVisited
        visible: content.view !== null && content.view.effectiveTab === 1
        sourceComponent: Component {
            Placeholder {
                title: S.t("Apps", "برنامه‌ها")
            }
        }
    }

    Column {
        anchors.fill: parent
        visible: content.kind !== "apps"

        // The page bar with Back (contacts, and the narrow settings list of tab 6).
        Loader {
            width: parent.width
            active: content.backBar
            visible: active
            source: "TabPageBar.qml"
            onLoaded: {
                item.title = Qt.binding(() => content.kind === "contacts" ? S.t("Contacts", "مخاطبین")
                                                                          : S.t("Settings", "تنظیمات"))
            }
        }
        Placeholder {
            width: parent.width
            height: parent.height - (content.backBar ? y : 0)
            objectName: "tabContent"
            // Named after the tab the user chose: the wide Ads tab shows the explore tab at the
            // ads, and the wide Profile tab the settings list beside the profile.
            title: {
                const tab = content.view ? content.view.effectiveTab : 0;
                switch (content.kind) {
                case "adsPage": return S.t("Ads", "آگهی‌ها")
                case "exploreTab": return tab === 2 ? S.t("Ads", "آگهی‌ها") : S.t("Explore", "شبکه")
                case "settingsPane": return tab === 4 ? S.t("Profile", "پروفایل") : S.t("Settings", "تنظیمات")
                case "ownProfile": return S.t("Profile", "پروفایل")
                case "contacts": return S.t("Contacts", "مخاطبین")
                default: return S.t("Chats", "گفتگوها")
                }
            }
            detail: {
                if (content.kind === "chatsList" && content.roomId > 0)
                    return S.t("Selected chat: ", "گفتگوی انتخاب‌شده: ") + S.digits(content.roomId)
                if (content.kind === "adsPage" && content.view)
                    return content.view.adsAddress
                return ""
            }
        }
    }
}
