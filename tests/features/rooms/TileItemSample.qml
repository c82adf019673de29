import QtQuick
import Quorel.Ui
import Quorel.Features.Rooms

// One row alone over the window's background, 10 below its top; it counts what it asks for.
Rectangle {
    id: sample

    property int taps: 0
    property int peeks: 0
    property var menus: []

    width: 400
    height: 100
    color: Theme.tokens.background

    RoomTile {
        y: 10
        width: 400
        index: 0
        roomId: 5
        name: "Sara"
        kind: "dm"
        avatarUrl: ""
        presence: ""
        inCall: false
        muted: false
        unread: false
        badge: 0
        pinned: false
        ticks: 0
        stamp: "12:00"
        mentions: false
        verified: ""
        business: ""
        locked: false
        iconKind: ""
        previewKind: ""
        previewLabel: ""
        previewText: "See you"
        previewRtl: false
        selected: false
        onTapped: sample.taps++
        onPeekAsked: sample.peeks++
        onMenuAsked: at => sample.menus = sample.menus.concat([at])
    }
}
