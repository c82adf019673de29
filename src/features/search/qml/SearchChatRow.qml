import QtQuick
import Quorel.Features.Rooms

// A stored room in the result list, drawn as the chats list draws it.
RoomTile {
    id: chat

    required property SearchRow entry

    index: entry.index
    roomId: entry.roomId
    name: entry.name
    kind: entry.kind
    avatarUrl: entry.avatarUrl
    presence: entry.presence
    inCall: entry.inCall
    muted: entry.muted
    unread: entry.unread
    badge: entry.badge
    pinned: entry.pinned
    ticks: entry.ticks
    stamp: entry.stamp
    mentions: entry.mentions
    verified: entry.verified
    business: entry.business
    locked: entry.locked
    iconKind: entry.iconKind
    previewKind: entry.previewKind
    previewLabel: entry.previewLabel
    previewText: entry.previewText
    previewRtl: entry.previewRtl
    selected: false
    wide: entry.wide
    condensed: entry.condensed
    showAvatars: entry.showAvatars
    last: false
    onTapped: chat.entry.activated(chat.entry.index)
}
