pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit

// One row of the chats list: the avatar, the name line (type icon, name, badges, pin, ticks,
// time) and, in the expanded mode, the preview line with the mention mark and the unread badge.
// Everything shown is worked out by RoomsModel; the row only lays it out.
Item {
    id: tile

    required property int index
    required property var roomId
    required property string name
    required property string kind
    required property string avatarUrl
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
    readonly property color textColor: accentFill ? "white" : Theme.tokens.text
    readonly property color secondaryColor: accentFill ? Qt.rgba(1, 1, 1, 0.8) : Theme.tokens.textSecondary
    readonly property color tertiaryColor: accentFill ? Qt.rgba(1, 1, 1, 0.7) : Theme.tokens.textTertiary
    // Dark themes draw accent-coloured text in their link shade: the accent is too dark to read.
    readonly property color accentColor: accentFill ? "white" : Theme.dark ? Theme.tokens.link : Theme.tokens.accent
    readonly property color secretGreen: "#2FB350"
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
    Accessible.name: name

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

        // The leading area.
        Item {
            id: lead

            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: tile.showAvatars ? tile.avatarSize : (tile.kind === "dm" ? 0 : 24)
            height: tile.showAvatars ? tile.avatarSize : 24

            Avatar {
                id: avatar

                anchors.fill: parent
                visible: tile.showAvatars && tile.kind !== "saved"
                size: tile.avatarSize
                name: tile.name
                imageUrl: tile.avatarUrl
                presence: tile.kind === "secret" || tile.kind === "bridged" ? "" : tile.presence
                inCall: tile.inCall && tile.kind !== "secret" && tile.kind !== "bridged"
            }
            // The Saved Messages disc, a secret chat's lock badge or, without avatars, the type
            // icon: made only for the rows that show one.
            Loader {
                anchors.fill: parent
                active: tile.showAvatars ? tile.kind === "saved" || tile.kind === "secret" : tile.kind !== "dm"
                source: active ? "RoomLeadMark.qml" : ""
                onLoaded: {
                    item.kind = Qt.binding(() => tile.kind)
                    item.showAvatars = Qt.binding(() => tile.showAvatars)
                    item.avatarSize = Qt.binding(() => tile.avatarSize)
                }
            }
        }

        Item {
            id: texts

            anchors.left: lead.right
            anchors.leftMargin: lead.width > 0 ? 12 : 0
            anchors.right: trail.left
            anchors.rightMargin: trail.width > 0 ? 8 : 0
            anchors.verticalCenter: parent.verticalCenter
            height: tile.condensed ? top.height : top.height + 4 + second.height

            // The name line: start side and end side.
            Item {
                id: top

                width: parent.width
                height: 22

                Row {
                    id: endSide

                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    // The rare marks of the name line are made only for the rows that show them.
                    Loader {
                        visible: tile.pinned
                        active: visible
                        anchors.verticalCenter: parent.verticalCenter
                        source: active ? "qrc:/Quorel/Ui/Icon.qml" : ""
                        onLoaded: {
                            item.objectName = "pin"
                            item.name = "push_pin"
                            item.size = 15
                            item.rotation = 0.7 * 180 / Math.PI
                            item.color = Qt.binding(() => tile.accentColor)
                        }
                    }
                    Icon {
                        objectName: "ticks"
                        visible: tile.ticks > 0
                        anchors.verticalCenter: parent.verticalCenter
                        name: tile.ticks === 2 ? "done_all" : tile.ticks === 1 ? "done" : ""
                        size: 16
                        color: tile.accentFill ? "white" : tile.ticks === 2 ? Theme.tokens.ticks : Theme.tokens.textSecondary
                    }
                    Text {
                        objectName: "stamp"
                        visible: tile.stamp !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        text: tile.stamp
                        textFormat: Text.PlainText
                        font: Theme.ts(12.5, tile.unread && !tile.muted ? 600 : 400)
                        color: tile.unread && !tile.muted ? tile.accentColor : tile.secondaryColor
                    }
                }
                Row {
                    anchors.left: parent.left
                    anchors.right: endSide.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0

                    Loader {
                        visible: tile.kind === "secret"
                        active: visible
                        anchors.verticalCenter: parent.verticalCenter
                        source: active ? "qrc:/Quorel/Ui/Icon.qml" : ""
                        onLoaded: {
                            item.name = "lock"
                            item.size = 15
                            item.color = "#34C759"
                        }
                    }
                    RoomTypeIcon {
                        id: typeIcon

                        visible: tile.kind !== "secret" && tile.iconKind !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        roomKind: tile.iconKind === "bot" ? "" : tile.iconKind
                        bot: tile.iconKind === "bot"
                        size: 16
                        color: tile.textColor
                    }
                    Item {
                        width: tile.kind === "secret" || typeIcon.visible ? 4 : 0
                        height: 1
                    }
                    Text {
                        id: nameText

                        objectName: "name"
                        anchors.verticalCenter: parent.verticalCenter
                        // What stands before the name on the line: the lock or the type icon
                        // and its gap.
                        readonly property real before: tile.kind === "secret" ? 19 : typeIcon.visible ? 20 : 0

                        width: Math.max(0, Math.min(implicitWidth, parent.width - before - badges.width))
                        text: tile.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.ts(16, 700)
                        color: tile.kind === "secret" && !tile.accentFill ? tile.secretGreen : tile.textColor
                    }
                    Row {
                        id: badges

                        anchors.verticalCenter: parent.verticalCenter
                        leftPadding: 3
                        spacing: 3

                        VerifiedBadge {
                            anchors.verticalCenter: parent.verticalCenter
                            verified: tile.verified
                            size: 16
                        }
                        // Made only for the rare business rows: the badge carries a tooltip.
                        Loader {
                            anchors.verticalCenter: parent.verticalCenter
                            active: tile.business !== ""
                            source: "qrc:/Quorel/Ui/BusinessBadgeIcon.qml"
                            onLoaded: {
                                item.objectName = "businessBadge"
                                item.code = Qt.binding(() => tile.business)
                                item.size = 16
                            }
                        }
                        Loader {
                            visible: tile.locked
                            active: visible
                            anchors.verticalCenter: parent.verticalCenter
                            source: active ? "qrc:/Quorel/Ui/Icon.qml" : ""
                            onLoaded: {
                                item.name = "lock"
                                item.size = 14
                                item.color = Qt.binding(() => tile.tertiaryColor)
                            }
                        }
                        Loader {
                            visible: tile.muted
                            active: visible
                            anchors.verticalCenter: parent.verticalCenter
                            source: active ? "qrc:/Quorel/Ui/Icon.qml" : ""
                            onLoaded: {
                                item.objectName = "muted"
                                item.name = "volume_off"
                                item.size = 15
                                item.color = Qt.binding(() => tile.tertiaryColor)
                            }
                        }
                    }
                }
            }
            // The preview line.
            Item {
                id: second

                visible: !tile.condensed
                anchors.top: top.bottom
                anchors.topMargin: 4
                width: parent.width
                height: 22

                // The draft's label, in the danger colour, then the text.
                Row {
                    anchors.left: parent.left
                    anchors.right: marks.left
                    anchors.rightMargin: marks.width > 0 ? 8 : 0
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        id: draftLabel

                        objectName: "draftLabel"
                        visible: tile.previewKind === "draft"
                        text: visible ? tile.previewLabel : ""
                        textFormat: Text.PlainText
                        font: Theme.ts(14)
                        color: tile.accentFill ? "white" : Theme.tokens.danger
                    }
                    Text {
                        objectName: "preview"
                        width: parent.width - (draftLabel.visible ? draftLabel.width : 0)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.ts(14)
                        color: tile.secondaryColor
                        horizontalAlignment: Text.AlignLeft
                        text: tile.previewText
                    }
                }
                Row {
                    id: marks

                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Rectangle {
                        objectName: "mention"
                        visible: tile.mentions
                        width: 22
                        height: 22
                        radius: 11
                        color: tile.accentFill ? "white" : Theme.tokens.accent

                        Text {
                            anchors.centerIn: parent
                            text: tile.mentions ? "@" : ""
                            textFormat: Text.PlainText
                            font: Theme.ts(13, 700)
                            color: tile.accentFill ? Theme.tokens.accent : "white"
                        }
                    }
                    UnreadBadge {
                        objectName: "badge"
                        count: tile.badge
                        muted: tile.muted
                    }
                }
            }
        }
        // The trailing area: the unread badge of the condensed mode.
        Item {
            id: trail

            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: condensedBadge.implicitWidth + botApp.width
            height: 22

            // Made only in the condensed mode, for rows with a count.
            Loader {
                id: condensedBadge

                active: tile.condensed && tile.badge > 0
                source: active ? "qrc:/Quorel/Kit/UnreadBadge.qml" : ""
                onLoaded: {
                    item.count = Qt.binding(() => tile.badge)
                    item.muted = Qt.binding(() => tile.muted)
                }
            }
            // A bot's menu app: "Open" at the row's end (made for bot rows only).
            Loader {
                id: botApp

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                active: tile.iconKind === "bot"
                source: active ? "RoomBotAppButton.qml" : ""
                onLoaded: item.roomId = Qt.binding(() => tile.roomId)
            }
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
