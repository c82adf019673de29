import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Members

// One member: the avatar (with the online dot of a person who is online), the name line with
// the bot mark and badge, the "@" handle and, for the owner and admins, a pill with the role.
// A hairline under every row but the last. The list takes the clicks for all its rows.
Item {
    id: row

    required property int index
    required property double userId
    required property string name
    required property string username
    required property string avatarUrl
    required property bool isBot
    required property string presence
    required property string verified
    required property string badge
    required property bool self
    property bool last: false

    objectName: "memberRow"
    implicitHeight: 64

    MemberOnline {
        id: dot

        userId: row.isBot ? 0 : row.userId
    }
    // The avatar: the kit's Avatar for a member with a picture; without one (most of a big
    // room) the same initials on the same gradient, drawn by two items instead of a dozen, so
    // that a list of 500 opens at once. The online dot on top, made only when it shows.
    Item {
        id: avatar

        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40

        Rectangle {
            id: initials

            readonly property var colors: Pictures.avatarColors(row.name, undefined)

            visible: row.avatarUrl === ""
            anchors.fill: parent
            radius: 20
            gradient: Gradient {
                GradientStop { position: 0; color: initials.colors[0] }
                GradientStop { position: 1; color: initials.colors[1] }
            }

            Text {
                anchors.centerIn: parent
                text: Pictures.initials(row.name)
                textFormat: Text.PlainText
                font: Theme.ts(16, 700)
                lineHeight: 1.1
                color: "white"
                style: Text.Outline
                styleColor: "#33000000"
            }
        }
        Loader {
            id: photo

            anchors.fill: parent
            active: row.avatarUrl !== ""
            sourceComponent: Avatar {
                size: 40
            }

            Binding {
                target: photo.item
                property: "name"
                value: row.name
                when: photo.item !== null
            }
            Binding {
                target: photo.item
                property: "imageUrl"
                value: row.avatarUrl
                when: photo.item !== null
            }
        }
        Loader {
            id: onlineDot

            objectName: "memberOnline"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: -1
            anchors.bottomMargin: -1
            active: !row.isBot && dot.online
            sourceComponent: PresenceDot {
                diameter: Pictures.presenceDiameter(40)
                online: true
                ringColor: Theme.tokens.background
            }

            Binding {
                target: onlineDot.item
                property: "presence"
                value: row.presence
                when: onlineDot.item !== null
            }
        }
    }
    NameLine {
        id: nameLine

        objectName: "memberName"
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.top: parent.top
        anchors.topMargin: row.username === "" ? (row.height - height) / 2 : 11
        width: Math.min(implicitWidth, row.width - 76 - pill.width - pill.anchors.rightMargin)
        displayName: row.name
        bot: row.isBot
        verified: row.verified
        font: Theme.ts(15.5, 600)
        color: Theme.tokens.textHeading
    }
    HandleLine {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: pill.left
        anchors.rightMargin: 8
        anchors.top: nameLine.bottom
        anchors.topMargin: 2
        handle: row.username
        font: Theme.ts(13)
        color: Theme.tokens.textSecondary
    }
    // The role's pill, made only for the owner and admins.
    Loader {
        id: pill

        anchors.right: parent.right
        anchors.rightMargin: active ? 16 : 8
        anchors.verticalCenter: parent.verticalCenter
        active: row.badge !== ""
        width: active ? implicitWidth : 0
        sourceComponent: Rectangle {
            property alias text: badgeText.text

            objectName: "memberBadge"
            implicitWidth: badgeText.implicitWidth + 16
            implicitHeight: 22
            radius: 11
            color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.16)

            Text {
                id: badgeText

                anchors.centerIn: parent
                textFormat: Text.PlainText
                font: Theme.ts(12, 600)
                // Dark themes draw the accent as text in their link shade: the accent is too dark.
                color: Theme.dark ? Theme.tokens.link : Theme.tokens.accent
            }
        }

        Binding {
            target: pill.item
            property: "text"
            value: row.badge === "owner" ? S.t("Owner", "مالک") : S.t("Admin", "مدیر")
            when: pill.item !== null
        }
    }
    Rectangle {
        visible: !row.last
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: 68
        anchors.right: parent.right
        height: 0.5
        color: Theme.tokens.separator
    }
}
