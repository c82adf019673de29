import QtQuick
import Quorel.Ui
import Quorel.Kit

// The narrow layout's side drawer: the signed-in user's header, then the places of the
// application. Every row closes the drawer first and then goes to its address.
Rectangle {
    id: panel

    property string profileName
    property string profileImage
    property string username
    property string exploreAddress: "/explore"
    property string adsAddress: "/a"

    /// Asks the drawer to close.
    signal close
    /// Asks to go to `address` (after closing).
    signal go(string address)
    /// Opens the user's Saved Messages room.
    signal openSaved

    objectName: "mainPanel"
    color: Theme.tokens.card

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column

            width: parent.width
            topPadding: 12

            Item {
                visible: panel.profileName !== ""
                width: parent.width
                height: visible ? 84 : 0

                Avatar {
                    id: avatar

                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    size: 52
                    name: panel.profileName
                    imageUrl: panel.profileImage
                }
                Column {
                    anchors.left: avatar.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                        text: panel.profileName
                        font: Theme.ts(16, 700)
                        color: Theme.tokens.textHeading
                    }
                    Text {
                        visible: panel.username !== ""
                        width: parent.width
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        // A handle reads left to right inside either language.
                        text: S.ltrIsolate("@" + panel.username)
                        font: Theme.ts(13)
                        color: Theme.tokens.textSecondary
                    }
                }
                TapHandler {
                    onTapped: {
                        panel.close()
                        panel.go("/me")
                    }
                }
            }
            ListSeparator {
                width: parent.width
            }
            Item {
                width: 1
                height: 8
            }

            ListItem {
                objectName: "drawer:chats"
                width: parent.width
                title: S.t("Chats", "گفتگوها")
                icon: "chat_bubble_outline"
                color: Theme.tokens.text
                onTapped: {
                    panel.close()
                    panel.go("/")
                }
            }
            ListItem {
                objectName: "drawer:explore"
                width: parent.width
                title: S.t("Explore", "شبکه")
                icon: "explore"
                color: Theme.tokens.text
                onTapped: {
                    panel.close()
                    panel.go(panel.exploreAddress)
                }
            }
            ListItem {
                objectName: "drawer:ads"
                width: parent.width
                title: S.t("Ads", "آگهی‌ها")
                icon: "campaign"
                color: Theme.tokens.text
                onTapped: {
                    panel.close()
                    panel.go(panel.adsAddress)
                }
            }
            ListItem {
                objectName: "drawer:businesses"
                width: parent.width
                title: S.t("Businesses", "کسب‌وکارها")
                icon: "storefront"
                color: Theme.tokens.text
                onTapped: {
                    panel.close()
                    panel.go("/b")
                }
            }
            ListItem {
                objectName: "drawer:communities"
                width: parent.width
                title: S.t("Communities", "انجمن‌ها")
                icon: "groups"
                color: Theme.tokens.text
                onTapped: {
                    panel.close()
                    panel.go("/communities")
                }
            }
            ListItem {
                objectName: "drawer:reels"
                width: parent.width
                title: S.t("Short videos", "ویدیوهای کوتاه")
                icon: "slow_motion_video"
                color: Theme.tokens.text
                onTapped: {
                    panel.close()
                    panel.go("/reels")
                }
            }
            ListItem {
                objectName: "drawer:apps"
                width: parent.width
                title: S.t("Apps", "برنامه‌ها")
                icon: "auto_awesome"
                color: Theme.tokens.text
                onTapped: {
                    panel.close()
                    panel.go("/apps")
                }
            }
            ListItem {
                objectName: "drawer:contacts"
                width: parent.width
                title: S.t("Contacts", "مخاطبین")
                icon: "people"
                color: Theme.tokens.text
                onTapped: {
                    panel.close()
                    panel.go("/contacts")
                }
            }
            ListItem {
                objectName: "drawer:saved"
                width: parent.width
                title: S.t("Saved Messages", "پیام‌های ذخیره‌شده")
                icon: "bookmark_border"
                color: Theme.tokens.text
                onTapped: {
                    panel.close()
                    panel.openSaved()
                }
            }
            ListSeparator {
                width: parent.width
            }
            ListItem {
                objectName: "drawer:settings"
                width: parent.width
                title: S.t("Settings", "تنظیمات")
                icon: "settings"
                color: Theme.tokens.text
                onTapped: {
                    panel.close()
                    panel.go("/settings")
                }
            }
        }
    }
}
