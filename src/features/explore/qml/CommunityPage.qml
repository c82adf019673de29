import QtQuick
import QtQuick.Controls.Basic
import Quorel.Ui
import Quorel.Kit
import Quorel.Text
import Quorel.Features.Feed
import Quorel.Features.Explore

// A community's page: the card (avatar, Join / Joined, name and badge, handle, description,
// the statistics line) above its posts in two tabs (Posts, Media), the page bar's copy link,
// Settings for its owner and admins and refresh, and the floating "New post". Its posts sit
// inside the community's marker, so their cards show their authors first.
//
//   CommunityPage { roomId: 30 }
Rectangle {
    id: page

    property real roomId: 0
    readonly property alias model: community
    /// Back of its own: not in the wide layout's detail pane.
    readonly property bool ownBack: !NavScope.inDetailPane

    /// Settings: the side panel on a wide window, the information page pushed on a narrow
    /// one; the preview is read again once it closes.
    function openSettings() {
        if (Nav.isWide) {
            settingsPanel.open()
            return
        }
        Nav.pushPanel(page, "qrc:/Quorel/Features/RoomInfo/RoomInfoPage.qml", {
            properties: { roomId: page.roomId }
        }).then(() => { if (community) community.reload() })
    }

    objectName: "communityPage"
    color: Theme.tokens.background

    CommunityPageModel {
        id: community

        roomId: page.roomId
    }
    ListRefresh {
        id: pageRefresh
    }
    CommunitySettingsPanel {
        id: settingsPanel

        roomId: page.roomId
        onClosed: community.reload()
    }

    ReadableWidth {
        anchors.fill: parent

        Item {
            anchors.fill: parent

            Component {
                id: barActions

                Row {
                    HeaderIcon {
                        objectName: "community-link"
                        icon: "link"
                        tooltip: S.t("Copy link", "کپی لینک")
                        onPressed: TextActions.copy(community.link, S.t("Link copied", "لینک کپی شد")) // qmllint disable unqualified
                    }
                    HeaderIcon {
                        objectName: "community-settings"
                        visible: community.canManage // qmllint disable unqualified
                        icon: "settings"
                        tooltip: S.t("Settings", "تنظیمات")
                        onPressed: page.openSettings() // qmllint disable unqualified
                    }
                    RefreshButton {
                        refresh: pageRefresh // qmllint disable unqualified
                    }
                }
            }
            PageBar {
                id: backBar

                visible: page.ownBack
                width: parent.width
                title: community.phase === "page" ? community.name : ""
                // A page pushed on a navigator pops; otherwise one address back.
                onBack: if (!Nav.pop(page)) community.back()
                actions: [
                    Loader {
                        active: community.phase === "page"
                        sourceComponent: barActions
                    }
                ]
            }
            PageBar {
                id: plainBar

                visible: !page.ownBack
                width: parent.width
                title: community.phase === "page" ? community.name : ""
                actions: [
                    Loader {
                        active: community.phase === "page"
                        sourceComponent: barActions
                    }
                ]
            }
            Item {
                id: body

                anchors.top: page.ownBack ? backBar.bottom : plainBar.bottom
                anchors.bottom: parent.bottom
                width: parent.width

                BusyIndicator {
                    objectName: "communityWaiting"
                    anchors.centerIn: parent
                    visible: community.phase === "waiting"
                    running: visible
                }
                Text {
                    objectName: "communityNothingYet"
                    anchors.centerIn: parent
                    width: parent.width
                    visible: community.phase === "failed"
                    padding: 40
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: S.t("Nothing to see here yet", "هنوز چیزی برای دیدن نیست")
                    textFormat: Text.PlainText
                    color: Theme.tokens.textSecondary
                    font: Theme.ts(14.5)
                }
                Component {
                    id: card

                    CommunityCard {
                        width: parent ? parent.width : 0
                        community: page.model // qmllint disable unqualified
                    }
                }
                PostsOfRoom {
                    anchors.fill: parent
                    roomId: page.roomId
                    visible: community.phase === "page"

                    Loader {
                        anchors.fill: parent
                        active: community.phase === "page"
                        sourceComponent: RoomPostsScroll {
                            objectName: "community-" + page.roomId // qmllint disable unqualified
                            roomId: page.roomId // qmllint disable unqualified
                            hideReposts: true
                            header: card // qmllint disable unqualified
                            refresh: pageRefresh // qmllint disable unqualified
                            onPull: community.reload() // qmllint disable unqualified
                        }
                    }
                }
                Rectangle {
                    id: newPost

                    objectName: "community-new-post"
                    visible: community.phase === "page"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 16
                    width: newPostRow.implicitWidth + 36
                    height: 52
                    radius: 16
                    color: Theme.tokens.accent
                    opacity: community.joinBusy ? 0.7 : 1

                    Shadow {
                        anchors.fill: parent
                        radius: parent.radius
                        z: -1
                    }
                    Row {
                        id: newPostRow

                        anchors.centerIn: parent
                        spacing: 10

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "edit"
                            size: 20
                            color: Theme.tokens.textOnAccent
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: S.t("New post", "پست جدید")
                            textFormat: Text.PlainText
                            color: Theme.tokens.textOnAccent
                            font: Theme.ts(15, 700)
                        }
                    }
                    TapHandler {
                        onTapped: community.write()
                    }
                }
            }
        }
    }
}
