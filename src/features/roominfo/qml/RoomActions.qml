pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.RoomInfo

// The row of big buttons of a group or a channel (nothing for other kinds): Add members
// (admins), Mute or Unmute, Video chat (everybody in a group that is not read-only, else
// admins) and More. The page carries out Add members and More; the rest is the model's.
//
//   RoomActions { model: info; onAddMembers: ...; onMore: at => ... }
Row {
    id: actions

    required property RoomInfoModel model
    signal addMembers
    signal more(point at)

    readonly property int count: (actions.model.addMembers ? 1 : 0) + 1 + (actions.model.videoChat ? 1 : 0) + 1
    readonly property real share: (width - (count - 1) * spacing) / count

    visible: actions.model.actionRow
    height: visible ? 62 : 0
    spacing: 4

    ActionButton {
        objectName: "action-addMembers"
        visible: actions.model.addMembers
        width: actions.share
        icon: "person_add"
        label: S.t("Add members", "افزودن عضو")
        onTapped: actions.addMembers()
    }
    ActionButton {
        objectName: "action-mute"
        width: actions.share
        icon: actions.model.muted ? "notifications_active" : "notifications_off"
        label: actions.model.muted ? S.t("Unmute", "صدادار") : S.t("Mute", "بی\u200cصدا")
        onTapped: actions.model.toggleMute()
    }
    ActionButton {
        objectName: "action-videoChat"
        visible: actions.model.videoChat
        width: actions.share
        icon: "graphic_eq"
        label: S.t("Video chat", "تماس تصویری")
        onTapped: actions.model.startVideoChat()
    }
    ActionButton {
        objectName: "action-more"
        width: actions.share
        icon: "more_horiz"
        label: S.t("More", "بیشتر")
        onTapped: at => actions.more(at)
    }
}
