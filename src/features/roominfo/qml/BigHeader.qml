pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Media
import Quorel.Features.Stories

// The profile header of the info pages, centred: the avatar (120), with the presence dot or an
// outside network's badge on its lower end corner, an "Edit" chip under it when editing is
// offered, the type icon and the title on one line, and the subtitle (always left to right).
// Tapping the avatar opens its picture; with a story action the avatar sits in a ring, a tap
// runs the action and a long press opens the picture.
//
//   BigHeader { title: model.title; avatarUrl: model.avatarUrl; roomKind: "group"
//               editable: model.edit; onEdit: ... }
Column {
    id: header

    property string title
    property string avatarUrl
    property string subtitle
    /// An outside network's id: its badge shows on the avatar.
    property string network
    /// The colour under the header (its card's), which the story ring's gap, the presence dot and
    /// the network's badge are ringed with.
    property color ground: Theme.tokens.background
    property bool editable: false
    /// The type icon's kind ("" for none) and whether it is a bot's.
    property string roomKind
    property bool bot: false
    property bool presenceDot: false
    property bool online: false
    property string presence
    property bool storyAction: false
    /// The ring's stories hold one not seen yet (the gradient ring; grey otherwise).
    property bool storyUnseen: true
    signal edit
    signal storyTapped

    spacing: 0

    function openPicture() {
        if (header.avatarUrl !== "")
            Media.openAvatar(header, header.title, header.avatarUrl)
    }

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 132
        height: 132

        StoryRing {
            objectName: "storyRing"
            anchors.fill: parent
            size: 132
            visible: header.storyAction
            hasStories: true
            unseen: header.storyUnseen
            ground: header.ground
            avatarShown: false
        }
        Avatar {
            id: avatar

            objectName: "bigAvatar"
            anchors.centerIn: parent
            size: 120
            name: header.title
            imageUrl: header.avatarUrl
        }
        MouseArea {
            anchors.fill: avatar
            cursorShape: header.storyAction || header.avatarUrl !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: header.storyAction ? header.storyTapped() : header.openPicture()
            onPressAndHold: if (header.storyAction) header.openPicture()
        }
        PresenceDot {
            objectName: "bigPresence"
            visible: header.presenceDot
            diameter: 20
            online: header.online
            presence: header.presence
            ringColor: header.ground
            x: avatar.x + avatar.width - width - 6
            y: avatar.y + avatar.height - height - 6
        }
        // Ringed in the colour under the header, so that it stands out from the picture.
        NetworkBadge {
            objectName: "networkBadge"
            visible: header.network !== ""
            network: header.network
            size: 36
            ring: header.ground
            anchors.right: avatar.right
            anchors.bottom: avatar.bottom
            anchors.rightMargin: -4
            anchors.bottomMargin: -4
        }
    }
    Item {
        width: 1
        height: header.editable ? 12 : 0
    }
    Rectangle {
        objectName: "editChip"
        visible: header.editable
        anchors.horizontalCenter: parent.horizontalCenter
        width: chipText.implicitWidth + 24
        height: 26
        radius: 13
        // On the dark card's tint the theme's fill would not show: a lighter veil instead.
        color: chipArea.pressed ? Theme.tokens.hover
                                : (Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Theme.tokens.fill)

        Text {
            id: chipText

            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: S.t("Edit", "ویرایش")
            font: Theme.ts(12, 500)
            color: Theme.tokens.text
        }
        MouseArea {
            id: chipArea

            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: header.edit()
        }
    }
    Item {
        width: 1
        height: 12
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 6
        width: Math.min(implicitWidth, header.width)

        RoomTypeIcon {
            id: kindIcon

            anchors.verticalCenter: parent.verticalCenter
            roomKind: header.roomKind
            bot: header.bot
            size: 18
        }
        Text {
            objectName: "bigTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, header.width - (kindIcon.visible ? kindIcon.width + 6 : 0))
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
            text: header.title
            font: Theme.ts(18, 700)
            color: Theme.tokens.textHeading
        }
    }
    Text {
        objectName: "bigSubtitle"
        visible: header.subtitle !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 4
        width: Math.min(implicitWidth, header.width)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        // Handles and times read left to right in both languages.
        text: "\u2066" + header.subtitle + "\u2069"
        font: Theme.ts(14)
        color: Theme.tokens.textSecondary
    }
}
