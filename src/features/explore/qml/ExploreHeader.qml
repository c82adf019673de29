pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Feed
import Quorel.Features.Explore

// The explore header: "Explore" in large type and, with `sections` (the narrow timeline), the
// buttons of the menu's places, then always "New post", which opens the post composer.
//
//   ExploreHeader { sections: true; onSection: key => model.tap(key) }
Item {
    id: header

    property bool sections: false

    /// A section button's menu key ("menu-reels", "menu-topics-mine", ...).
    signal section(string key)

    implicitHeight: 56

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.right: buttons.left
        anchors.verticalCenter: parent.verticalCenter
        text: S.t("Explore", "شبکه")
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Theme.ts(22, 800)
        color: Theme.tokens.textHeading
    }
    Row {
        id: buttons

        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter

        Repeater {
            model: header.sections ? [
                {key: "menu-reels", icon: "slow_motion_video", tip: S.t("Short videos", "ویدیوهای کوتاه")},
                {key: "menu-topics-mine", icon: "interests", tip: S.t("My topics", "موضوع‌های من")},
                {key: "menu-topics", icon: "groups", tip: S.t("Communities", "انجمن‌ها")},
                {key: "menu-businesses", icon: "storefront", tip: S.t("Businesses", "کسب‌وکارها")},
                {key: "menu-ads", icon: "campaign", tip: S.t("Ads", "آگهی‌ها")},
                {key: "menu-profile", icon: "person_outline", tip: S.t("My profile", "پروفایل من")}
            ] : []

            HeaderIcon {
                required property var modelData

                objectName: "header-" + modelData.key
                icon: modelData.icon
                tooltip: modelData.tip
                onPressed: header.section(modelData.key)
            }
        }
        HeaderIcon {
            objectName: "explore-new-post"
            icon: "add_circle_outline"
            tooltip: S.t("New post", "پست جدید")
            onPressed: Feed.openComposer(header)
        }
    }
}
