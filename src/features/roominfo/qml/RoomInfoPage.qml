pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat
import Quorel.Features.Newchat
import Quorel.Features.RoomInfo
import Quorel.Features.RoomEdit
import Quorel.Features.Rooms

// The profile page of one room: a card with the big header (an "Edit" chip for admins) and
// the row of big buttons, the description, the invite link (admins), then the room's lists and
// the user's own settings for it. Without the room row (signed out, not loaded yet, or the room
// went) it is a bare page with a spinner. What shows for the room's type and the user's role is
// RoomInfoModel's.
//
//   Nav.pushPanel(row, Qt.resolvedUrl("RoomInfoPage.qml"), { properties: { roomId: 7 } })
Rectangle {
    id: page

    property double roomId: 0
    readonly property alias model: info

    objectName: "roomInfoPage"
    implicitWidth: 420
    implicitHeight: 720
    color: Theme.tokens.background

    // ---- what other pages bring ----

    function openEditRoom() {
        RoomEdit.showEditRoom(page, page.roomId)
    }
    // A new picture from the file dialog, sent as the room's own.
    function changePicture() {
        picture.change()
    }
    function openInviteLink() {
        RoomEdit.showInviteLink(page, page.roomId)
    }
    function openMembers() {
        Nav.push(page, "qrc:/Quorel/Features/Members/MembersPage.qml", { properties: { roomId: page.roomId } })
    }
    // The room's menu at the tap, without the entries of this page itself.
    function showRoomMenu(at) {
        RoomMenu.show(page, page.roomId, at, true)
    }

    // ---- this page's own flows ----

    function addMembers() {
        NewChat.pickUsers(page, {}).then(chosen => {
            if (chosen && chosen.length > 0 && info)
                info.addPeople(chosen)
        })
    }
    function askLeave() {
        Nav.confirm(page, info.leaveQuestion(), {
            confirmText: S.t("Leave", "ترک کردن"),
            danger: true
        }).then(yes => { if (yes && info) info.leave() })
    }
    function askDelete() {
        Nav.confirm(page, info.deleteQuestion(), {
            confirmText: S.t("Delete", "حذف"),
            danger: true
        }).then(yes => { if (yes && info) info.deleteRoom() })
    }

    RoomInfoModel {
        id: info

        roomId: page.roomId
    }
    RoomPictureModel {
        id: picture

        roomId: page.roomId
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Chat info", "اطلاعات گفتگو")
        actions: [
            HeaderIcon {
                objectName: "roomEdit"
                visible: info.edit
                icon: "edit"
                tooltip: S.t("Edit room", "ویرایش اتاق")
                onPressed: page.openEditRoom()
            }
        ]
    }
    BusyIndicator {
        objectName: "roomInfoSpinner"
        anchors.centerIn: parent
        visible: !info.hasRoom
        running: visible
    }
    Flickable {
        id: flick

        visible: info.hasRoom
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 40
        clip: true

        ReadableWidth {
            width: flick.width
            height: column.implicitHeight

            Column {
                id: column

                width: parent.width
                topPadding: 8
                spacing: 8

                // The card and the app button line up with the list sections' cards.
                InfoCard {
                    id: headerCard

                    x: 14
                    width: parent.width - 28

                    BigHeader {
                        width: parent.width
                        ground: headerCard.surface
                        title: info.title
                        avatarUrl: info.avatarUrl
                        roomKind: info.type
                        network: info.networkBadge ? info.network : ""
                        editable: info.edit
                        onEdit: page.changePicture()
                    }
                    RoomActions {
                        width: parent.width
                        model: info
                        onAddMembers: page.addMembers()
                        onMore: at => page.showRoomMenu(at)
                    }
                    Column {
                        visible: info.description !== ""
                        width: parent.width
                        spacing: 4

                        Text {
                            width: parent.width
                            textFormat: Text.PlainText
                            text: S.t("Description", "توضیحات")
                            font: Theme.ts(14, 600)
                            color: Theme.tokens.textHeading
                        }
                        Text {
                            objectName: "roomDescription"
                            width: parent.width
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            text: info.description
                            font: Theme.ts(14)
                            color: Theme.tokens.text
                        }
                    }
                }
                ListSection {
                    objectName: "inviteSection"
                    visible: info.inviteSection && info.inviteRow
                    width: parent.width

                    ListItem {
                        objectName: "row-invite"
                        visible: info.inviteRow
                        icon: "link"
                        title: S.t("Invite link", "لینک دعوت")
                        chevron: true
                        onTapped: page.openInviteLink()
                    }
                }
                RoomLists {
                    width: parent.width
                    model: info
                    onMembers: page.openMembers()
                    onLeave: page.askLeave()
                    onRemove: page.askDelete()
                }
            }
        }
    }
}
