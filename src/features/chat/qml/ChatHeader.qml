pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat
import Quorel.Features.Rooms
import Quorel.Features.Members

// The bar at the top of a room's chat page, one row 48 pixels high: the back button (narrow
// main window only), the room's identity as one tappable pill (avatar, title with its badges,
// the status line) and a pill of actions (profile, call, video call, search, the room menu).
// Everything it shows comes from ChatHeaderModel; the page's own operations are its signals.
//
//   ChatHeader { roomId: 7; showBack: true; backdrop: list; onSearch: ...; onOpenList: ... }
Item {
    id: header

    property int roomId: 0
    property bool showBack: false
    /// What the glass pills show through (the message list; never an ancestor).
    property Item backdrop: null
    readonly property alias model: vm

    /// The in-chat search.
    signal search
    /// One list of the room's messages: "files", "starred", "pinned" or "mentions".
    signal openList(string kind)
    /// A page beside the chat (wide) or as a panel (narrow), and its name ("members",
    /// "userInfo", "roomInfo": sidePage gives it again).
    signal openSide(Component page, var properties, string name)
    /// Leave the room (the page asks first).
    signal leave

    // The menu's entries that the header carries out itself or hands to the page.
    function choose(id) {
        switch (id) {
        case "videoCall":
            vm.call(true)
            break
        case "files":
        case "starred":
        case "pinned":
        case "mentions":
            header.openList(id)
            break
        case "members":
            header.openSide(membersPage, { roomId: header.roomId }, "members")
            break
        case "starredAll":
            Nav.appGo("/system/starred")
            break
        case "secretTimer":
            vm.showSecretTimer()
            break
        case "endSecretChat":
            vm.endSecretChat()
            break
        case "chatInfo":
            header.openInfo()
            break
        case "addToChats":
            RoomMenu.moveChannel(header, header.roomId, false)
            break
        case "chatLock":
            ChatLocks.offer(header, header.roomId, more.mapToItem(null, 0, more.height))
            break
        case "leave":
            header.leave()
            break
        }
    }
    // The profile of the room: a person's page (with the chat it was opened from, for a direct
    // or secret chat), else the room's own page.
    function openInfo() {
        if (vm.infoKind === "user") {
            const direct = vm.type === "dm" || vm.type === "secret"
            header.openSide(userInfoPage, { userId: vm.infoUserId, roomId: direct ? header.roomId : 0 },
                            "userInfo")
        } else {
            header.openSide(roomInfoPage, { roomId: header.roomId }, "roomInfo")
        }
    }
    /// The page of the side named `name`, null for a name that is not the header's.
    function sidePage(name) {
        switch (name) {
        case "members":
            return membersPage
        case "userInfo":
            return userInfoPage
        case "roomInfo":
            return roomInfoPage
        }
        return null
    }
    function openMenu() {
        const corner = more.mapToItem(null, 0, more.height)
        Nav.showActions(more, vm.menu, { at: corner }).then(id => {
            if (id !== undefined)
                header.choose(id)
        })
    }

    objectName: "chatHeader"
    implicitHeight: 56

    ChatHeaderModel {
        id: vm

        roomId: header.roomId
    }

    // The info pages, by address: their module shows this module's list pages.
    readonly property Component userInfoPage: Qt.createComponent("qrc:/Quorel/Features/RoomInfo/UserInfoPage.qml")
    readonly property Component roomInfoPage: Qt.createComponent("qrc:/Quorel/Features/RoomInfo/RoomInfoPage.qml")

    // Pages that come later stand in here, marked as such.
    Component {
        id: membersPage

        MembersPage {}
    }

    Item {
        id: row

        x: 8
        y: 4
        width: parent.width - 16
        height: 48

        Row {
            width: parent.width
            spacing: 8

            // Back, in the narrow main window only.
            Glass {
                id: backButton

                objectName: "pageBack"
                visible: header.showBack
                width: 48
                height: 48
                radius: 24
                frostSize: 18
                shadow: false
                backdrop: header.backdrop
                settings: Surfaces.iconButton(Theme.tokens)
                Accessible.role: Accessible.Button
                Accessible.name: S.t("Back", "بازگشت")

                function back() {
                    if (!Nav.closeSwipeBack(backButton))
                        Nav.appBack()
                }

                HeaderIcon {
                    anchors.centerIn: parent
                    width: 48
                    height: 48
                    icon: S.rtl ? "arrow_forward" : "arrow_back"
                    tooltip: S.t("Back", "بازگشت")
                    onPressed: backButton.back()
                }
            }

            // The room's identity: avatar, title line and status line.
            Glass {
                id: identity

                readonly property real room: row.width - actions.width - 8
                                             - (backButton.visible ? backButton.width + 8 : 0)

                objectName: "chatIdentity"
                width: Math.min(implicitWidth, Math.max(0, room))
                height: 48
                implicitWidth: identityRow.implicitWidth
                radius: 24
                frostSize: 20
                shadow: false
                backdrop: header.backdrop
                settings: Surfaces.bar(Theme.tokens)

                // Anchored from the start side, so that the content mirrors with the page.
                Item {
                    id: identityRow

                    readonly property real start: vm.hasRoom ? 4 + 40 + 10 : 16

                    implicitWidth: start + texts.width + 16
                    width: implicitWidth
                    height: 48

                    Avatar {
                        id: avatar

                        objectName: "chatAvatar"
                        visible: vm.hasRoom
                        anchors.left: parent.left
                        anchors.leftMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        size: 40
                        name: vm.title
                        imageUrl: vm.avatarUrl
                        presence: vm.presence
                        online: vm.online
                    }
                    // A bridged room's network, 3 pixels over the avatar's bottom end corner.
                    NetworkBadge {
                        objectName: "chatNetworkBadge"
                        visible: vm.hasRoom && vm.network !== ""
                        network: vm.network
                        size: 18
                        ring: Theme.tokens.background
                        anchors.right: avatar.right
                        anchors.bottom: avatar.bottom
                        anchors.rightMargin: -3
                        anchors.bottomMargin: -3
                    }
                    Column {
                        id: texts

                        readonly property real room: identity.room - identityRow.start - 16

                        anchors.left: parent.left
                        anchors.leftMargin: identityRow.start
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(Math.max(titleText.implicitWidth + titleLine.badges,
                                                 subtitle.implicitWidth),
                                        Math.max(0, room))

                        Row {
                            id: titleLine

                            // Everything on the line but the title.
                            readonly property real badges: lock.width + kind.width + gap.width
                                                           + verified.implicitWidth
                                                           + business.implicitWidth

                            width: parent.width

                            Icon {
                                id: lock

                                visible: vm.titleIcon === "lock"
                                width: visible ? 15 : 0
                                anchors.verticalCenter: parent.verticalCenter
                                name: "lock"
                                size: 15
                                color: "#FF34C759"
                            }
                            RoomTypeIcon {
                                id: kind

                                anchors.verticalCenter: parent.verticalCenter
                                roomKind: vm.titleIcon === "kind" ? vm.type : ""
                                bot: vm.peerIsBot
                                size: 16
                            }
                            Item {
                                id: gap

                                width: lock.visible || kind.visible ? 4 : 0
                                height: 1
                            }
                            Text {
                                id: titleText

                                objectName: "chatTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, Math.max(0, texts.width - titleLine.badges))
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                textFormat: Text.PlainText
                                text: vm.title
                                font: Theme.ts(16.5, 700)
                                color: Theme.tokens.textHeading
                            }
                            VerifiedBadge {
                                id: verified

                                anchors.verticalCenter: parent.verticalCenter
                                verified: vm.verified
                                size: 15
                            }
                            BusinessBadgeIcon {
                                id: business

                                anchors.verticalCenter: parent.verticalCenter
                                code: vm.businessBadge
                                size: 15
                            }
                        }
                        Text {
                            id: subtitle

                            objectName: "chatSubtitle"
                            visible: text !== ""
                            width: parent.width
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                            text: vm.subtitle
                            font: Theme.ts(12.5)
                            color: vm.accent ? Theme.tokens.accent : Theme.tokens.textSecondary
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: vm.tappable
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: header.openInfo()
                }
            }
        }

        // The actions, at the end.
        Glass {
            id: actions

            objectName: "chatActions"
            anchors.right: parent.right
            width: actionRow.implicitWidth
            height: 48
            radius: 24
            frostSize: 20
            shadow: false
            backdrop: header.backdrop
            settings: Surfaces.bar(Theme.tokens)

            Row {
                id: actionRow

                height: 48
                leftPadding: 4
                rightPadding: 4

                HeaderIcon {
                    objectName: "chat-profile"
                    visible: vm.showProfile
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "account_circle"
                    tooltip: S.t("View profile", "مشاهده‌ی پروفایل")
                    onPressed: vm.openProfile()
                }
                HeaderIcon {
                    objectName: "chatCall"
                    visible: vm.showCall
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "call"
                    tooltip: S.t("Call", "تماس")
                    onPressed: vm.call(false)
                }
                HeaderIcon {
                    objectName: "chatVideoCall"
                    visible: vm.showVideoCall
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "videocam"
                    tooltip: S.t("Video call", "تماس تصویری")
                    onPressed: vm.call(true)
                }
                HeaderIcon {
                    objectName: "chatSearch"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "search"
                    tooltip: S.t("Search in messages", "جستجو در پیام‌ها")
                    onPressed: header.search()
                }
                HeaderIcon {
                    id: more

                    objectName: "chatMore"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "more_vert"
                    onPressed: header.openMenu()
                }
            }
        }
    }
}
