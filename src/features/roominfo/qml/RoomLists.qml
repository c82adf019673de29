pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.RoomInfo
import Quorel.Features.Chat

// A room's lists and the user's own settings for it, as the room's info page and a direct
// chat's person page show them: what was shared (members, files, links, starred, pinned,
// mentions), notifications, chat lock and Pin to top, then Leave and Delete room. Each list
// opens the chat's message list page; tapping an entry opens the room at that message.
//
//   RoomLists { model: info; width: parent.width; onMembers: ...; onLeave: ...; onRemove: ... }
Column {
    id: lists

    required property RoomInfoModel model
    signal members
    signal leave
    signal remove

    spacing: 16

    function openList(kind) {
        Nav.push(lists, listPage, {
            properties: {
                roomId: lists.model.roomId,
                kind: kind,
                title: lists.model.listTitle(kind),
                emptyText: lists.model.listEmptyText(kind)
            }
        })
    }
    // The notification level sheet; the current level is sent again when chosen again.
    function notifySheet() {
        Nav.showActions(lists, lists.model.notifyOptions).then(id => {
            if (id !== undefined && lists.model)
                lists.model.setLevel(id)
        })
    }

    // A list page: a tapped entry opens the room at that message.
    Component {
        id: listPage

        MessageListPage {
            opens: true
            onOpened: seq => lists.model.openAt(seq)
        }
    }

    ListSection {
        width: parent.width

        ListItem {
            objectName: "row-members"
            visible: lists.model.membersRow
            icon: "group"
            title: S.t("Members", "اعضا")
            chevron: true
            onTapped: lists.members()

            trailing: Text {
                textFormat: Text.PlainText
                text: lists.model.memberCount
                font: Theme.ts(14)
                color: Theme.tokens.textSecondary
            }
        }
        ListItem {
            objectName: "row-files"
            icon: "attach_file"
            title: S.t("Files", "فایل\u200cها")
            chevron: true
            onTapped: lists.openList("files")
        }
        ListItem {
            objectName: "row-links"
            icon: "link"
            title: S.t("Links", "لینک\u200cها")
            chevron: true
            onTapped: lists.openList("links")
        }
        ListItem {
            objectName: "row-starred"
            icon: "star"
            title: S.t("Starred", "منتخب\u200cها")
            chevron: true
            onTapped: lists.openList("starred")
        }
        ListItem {
            objectName: "row-pinned"
            icon: "push_pin"
            title: S.t("Pinned", "سنجاق\u200cها")
            chevron: true
            onTapped: lists.openList("pinned")
        }
        ListItem {
            objectName: "row-mentions"
            visible: lists.model.mentionsRow
            icon: "alternate_email"
            title: S.t("Mentions", "منشن\u200cها")
            chevron: true
            onTapped: lists.openList("mentions")
        }
    }
    ListSection {
        width: parent.width

        ListItem {
            objectName: "row-notifications"
            visible: lists.model.notificationsRow
            icon: "notifications"
            title: S.t("Notifications", "اعلان\u200cها")
            subtitle: lists.model.notifyText
            chevron: true
            onTapped: lists.notifySheet()
        }
        ListItem {
            objectName: "row-chatLock"
            visible: lists.model.chatLockRow
            icon: "lock"
            title: S.t("Chat lock", "قفل گفتگو")
            subtitle: lists.model.locked ? S.t("On", "روشن") : S.t("Off", "خاموش")
            chevron: true
            onTapped: lists.model.chatLock(lists)
        }
        ListSwitch {
            objectName: "row-pinToTop"
            icon: "push_pin"
            title: S.t("Pin to top", "سنجاق به بالا")
            value: lists.model.favorite
            onChanged: v => lists.model.setFavorite(v)
        }
    }
    ListSection {
        visible: lists.model.leaveSection
        width: parent.width

        ListItem {
            objectName: "row-leave"
            icon: "logout"
            color: Theme.tokens.danger
            title: S.t("Leave", "ترک کردن")
            onTapped: lists.leave()
        }
        ListItem {
            objectName: "row-delete"
            visible: lists.model.deleteRow
            icon: "delete"
            color: Theme.tokens.danger
            title: S.t("Delete room", "حذف اتاق")
            onTapped: lists.remove()
        }
    }
}
