import QtQuick
import QtQuick.Controls.Basic
import Quorel.Ui
import Quorel.Kit
import Quorel.Text
import Quorel.Features.Feed
import Quorel.Features.Explore

// A room's public profile by its id: once the preview came, the owner's person page for a
// personal channel, the community page for a community, else the channel profile (the card
// with Follow / Following over the room's posts in tabs). A group or an ordinary channel moves
// the address to its chat or its preview instead. The explore page hosts it by its room id.
//
//   RoomProfilePage { roomId: 12 }
Rectangle {
    id: page

    property real roomId: 0
    readonly property alias model: room
    /// Back of its own: not in the wide layout's detail pane.
    readonly property bool ownBack: !NavScope.inDetailPane
    readonly property bool waiting: room.page === "waiting" || room.page === "failed"

    objectName: "roomProfilePage"
    color: Theme.tokens.background

    RoomProfileModel {
        id: room

        roomId: page.roomId
    }
    ListRefresh {
        id: pageRefresh
    }

    Loader {
        anchors.fill: parent
        active: room.page === "person"
        sourceComponent: PersonProfilePage {
            userId: room.ownerId // qmllint disable unqualified
        }
    }
    Loader {
        anchors.fill: parent
        active: room.page === "community"
        sourceComponent: CommunityPage {
            roomId: page.roomId // qmllint disable unqualified
        }
    }

    ReadableWidth {
        anchors.fill: parent
        visible: page.waiting || room.page === "channel"

        Item {
            anchors.fill: parent

            Component {
                id: barActions

                Row {
                    HeaderIcon {
                        objectName: "room-link"
                        icon: "link"
                        tooltip: S.t("Copy link", "کپی لینک")
                        onPressed: TextActions.copy(room.link, S.t("Link copied", "لینک کپی شد")) // qmllint disable unqualified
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
                title: room.title
                // A page pushed on a navigator pops; otherwise one address back.
                onBack: if (!Nav.pop(page)) room.back()
                actions: [
                    Loader {
                        active: room.page === "channel"
                        sourceComponent: barActions
                    }
                ]
            }
            PageBar {
                id: plainBar

                visible: !page.ownBack
                width: parent.width
                title: room.title
                actions: [
                    Loader {
                        active: room.page === "channel"
                        sourceComponent: barActions
                    }
                ]
            }
            Item {
                anchors.top: page.ownBack ? backBar.bottom : plainBar.bottom
                anchors.bottom: parent.bottom
                width: parent.width

                BusyIndicator {
                    objectName: "roomProfileWaiting"
                    anchors.centerIn: parent
                    visible: room.page === "waiting"
                    running: visible
                }
                Text {
                    objectName: "roomProfileNothingYet"
                    anchors.centerIn: parent
                    width: parent.width
                    visible: room.page === "failed"
                    padding: 40
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: S.t("Nothing to see here yet", "هنوز چیزی برای دیدن نیست")
                    textFormat: Text.PlainText
                    color: Theme.tokens.textSecondary
                    font: Theme.ts(14.5)
                }
                Component {
                    id: channelCard

                    ChannelCard {
                        width: parent ? parent.width : 0
                        room: page.model // qmllint disable unqualified
                    }
                }
                Loader {
                    anchors.fill: parent
                    active: room.page === "channel"
                    sourceComponent: RoomPostsScroll {
                        objectName: "channel-" + page.roomId // qmllint disable unqualified
                        roomId: page.roomId // qmllint disable unqualified
                        header: channelCard // qmllint disable unqualified
                        refresh: pageRefresh // qmllint disable unqualified
                        onPull: room.reload() // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
