import QtQuick
import Quorel.Ui
import Quorel.Features.Home

// The floating glass tab bar: Chats, Apps, Explore, Ads and Profile, over the home screen's
// view model.
GlassBar {
    id: bar

    objectName: "tabBar"
    property HomeModel view: null
    readonly property string profileName: view ? view.profileName : ""
    readonly property string profileImage: view ? view.profileImage : ""
    readonly property real buttonWidth: (width - 8) / 5

    radius: height / 2
    height: 62

    Row {
        anchors.fill: parent
        anchors.margins: 4

        HomeTabButton {
            width: bar.buttonWidth
            height: parent.height
            tab: HomeRules.ChatsTab
            selected: bar.view !== null && bar.view.selectedButton === 0
            en: "Chats"
            fa: "گفتگوها"
            icon: selected ? "chat_bubble" : "chat_bubble_outline"
            badge: bar.view ? bar.view.badgeText(bar.view.unread) : ""
            onTapped: tab => bar.view.select(tab)
        }
        HomeTabButton {
            width: bar.buttonWidth
            height: parent.height
            tab: HomeRules.AppsTab
            selected: bar.view !== null && bar.view.selectedButton === 1
            en: "Apps"
            fa: "برنامه‌ها"
            icon: "auto_awesome"
            onTapped: tab => bar.view.select(tab)
        }
        HomeTabButton {
            width: bar.buttonWidth
            height: parent.height
            tab: HomeRules.ExploreTab
            selected: bar.view !== null && bar.view.selectedButton === 2
            en: "Explore"
            fa: "شبکه"
            icon: "explore"
            badge: bar.view ? bar.view.badgeText(bar.view.exploreNews) : ""
            onTapped: tab => bar.view.select(tab)
        }
        HomeTabButton {
            width: bar.buttonWidth
            height: parent.height
            tab: HomeRules.AdsTab
            selected: bar.view !== null && bar.view.selectedButton === 3
            en: "Ads"
            fa: "آگهی‌ها"
            icon: "campaign"
            onTapped: tab => bar.view.select(tab)
        }
        HomeTabButton {
            width: bar.buttonWidth
            height: parent.height
            tab: HomeRules.ProfileTab
            selected: bar.view !== null && bar.view.selectedButton === 4
            en: "Profile"
            fa: "پروفایل"
            icon: "account_circle"
            avatarName: bar.profileName
            avatarImage: bar.profileImage
            onTapped: tab => bar.view.select(tab)
        }
    }
}
