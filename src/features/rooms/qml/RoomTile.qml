pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Rooms

// One row of the chats list: the avatar, the name line (type icon, name, badges, pin, ticks,
// time) and, in the expanded mode, the preview line with the mention mark and the unread badge.
// Everything shown is worked out by RoomsModel; the row only lays it out. The two lines are
// drawn by one item (RoomTileTexts), the initials by another (InitialsDisc), and the rare parts
// are made only for the rows that show them (RoomTileParts): rows are made as the list scrolls,
// so each costs little.
Item {
    id: tile

    required property int index
    required property var roomId
    required property string name
    required property string kind
    required property string avatarUrl
    // The peer's presence: rows show no presence dot (the kit's Avatar showed one only when
    // told the peer is online, which rows never did); kept for the rows of global search.
    required property string presence
    required property bool inCall
    required property bool muted
    required property bool unread
    required property var badge
    required property bool pinned
    required property int ticks
    required property string stamp
    required property bool mentions
    required property string verified
    required property string business
    required property bool locked
    required property string iconKind
    required property string previewKind
    required property string previewLabel
    required property string previewText
    required property bool selected

    property bool condensed: false
    property bool showAvatars: true
    property bool last: false
    property bool wide: false
    readonly property bool accentFill: selected && wide
    readonly property real avatarSize: condensed ? 42 : 52

    signal tapped
    /// A secondary click: the room menu at `at` (window coordinates).
    signal menuAsked(point at)
    /// A long press in a narrow window: the room peek.
    signal peekAsked

    objectName: "roomTile:" + roomId
    width: ListView.view ? ListView.view.width : 360
    height: condensed ? 60 : 70
    Accessible.role: Accessible.Button
    // The texts are drawn, not items of their own: the row reads as its name and its preview.
    Accessible.name: previewText === "" ? name
                                        : name + ", " + (previewKind === "draft" ? previewLabel : "") + previewText

    Rectangle {
        id: surface

        anchors.fill: parent
        anchors.leftMargin: tile.wide ? 6 : 0
        anchors.rightMargin: tile.wide ? 6 : 0
        anchors.topMargin: tile.wide ? 1 : 0
        anchors.bottomMargin: tile.wide ? 1 : 0
        radius: tile.wide ? 14 : 0
        color: tile.accentFill ? Theme.tokens.accent
                               : tile.selected ? Theme.tokens.selection
                                               : pointer.hovered ? Theme.tokens.hover : "transparent"

        Behavior on color {
            ColorAnimation {
                duration: 200
            }
        }
        HoverHandler {
            id: pointer
        }
        TapHandler {
            onTapped: tile.tapped()
            onLongPressed: {
                if (!tile.wide)
                    tile.peekAsked()
            }
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (point) => tile.menuAsked(point.scenePosition)
        }

        // The leading area: the room's picture (read out as a picture named by the room).
        Item {
            id: lead

            readonly property bool avatarShown: tile.showAvatars && tile.kind !== "saved"
            // The photo, for rows that have one; it fails back to the initials.
            readonly property AvatarPhoto photo: parts.photo as AvatarPhoto

            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: tile.showAvatars ? tile.avatarSize : (tile.kind === "dm" ? 0 : 24)
            height: tile.showAvatars ? tile.avatarSize : 24
            Accessible.role: Accessible.Graphic
            Accessible.name: tile.name
            Accessible.ignored: !lead.avatarShown

            // The initials on the name's gradient, as the kit's avatar draws them.
            InitialsDisc {
                anchors.fill: parent
                visible: lead.avatarShown && (tile.avatarUrl === "" || (lead.photo !== null && lead.photo.failed))
                name: tile.name
                size: tile.avatarSize
            }
        }

        // The name line and the preview line, drawn as one item.
        RoomTileTexts {
            id: texts

            anchors.left: lead.right
            anchors.leftMargin: lead.width > 0 ? 12 : 0
            anchors.right: trail.left
            anchors.rightMargin: trail.width > 0 ? 8 : 0
            anchors.verticalCenter: parent.verticalCenter
            height: tile.condensed ? 22 : 48
            name: tile.name
            kind: tile.kind
            iconKind: tile.iconKind
            verified: tile.verified
            business: tile.business
            locked: tile.locked
            muted: tile.muted
            pinned: tile.pinned
            ticks: tile.ticks
            stamp: tile.stamp
            unread: tile.unread
            previewKind: tile.previewKind
            previewLabel: tile.previewLabel
            previewText: tile.previewText
            mentions: tile.mentions
            badge: tile.badge
            condensed: tile.condensed
            accentFill: tile.accentFill
        }
        // The trailing area: the unread badge of the condensed mode and a bot's "Open".
        Item {
            id: trail

            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: parts.trailWidth
            height: 22
        }
        // The photo, the call disc, the lead mark, the business badge, the condensed mode's
        // badge and a bot's "Open": made only for the rows that show them.
        RoomTileParts {
            id: parts

            lead: lead
            texts: texts
            trail: trail
            roomId: tile.roomId
            kind: tile.kind
            avatarUrl: tile.avatarUrl
            showAvatars: tile.showAvatars
            avatarSize: tile.avatarSize
            inCall: tile.inCall
            business: tile.business
            iconKind: tile.iconKind
            condensed: tile.condensed
            badge: tile.badge
            muted: tile.muted
        }
        // The hairline under the text column.
        Rectangle {
            visible: !tile.last && !tile.accentFill
            anchors.bottom: parent.bottom
            anchors.left: texts.left
            anchors.right: parent.right
            anchors.rightMargin: tile.condensed ? trail.width + 14 : 0
            height: 0.5
            color: Theme.tokens.separator
            opacity: 0.55
        }
    }
}
