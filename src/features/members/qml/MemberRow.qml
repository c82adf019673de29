import QtQuick
import Quorel.Ui
import Quorel.Features.Members

// One member: the avatar (with the online dot of a person who is online), the name line with
// the bot mark and badge, the "@" handle and, for the owner and admins, a pill with the role.
// A hairline under every row but the last. The list takes the clicks for all its rows.
//
// A list of 500 opens at once, so a row is flat: a few items placed by anchors, with what they
// show worked out by the model (initials, gradient, handle, mark colour). It draws what the
// kit's Avatar, NameLine and HandleLine draw.
Item {
    id: row

    required property int index
    required property double userId
    required property string name
    required property string handle
    required property string avatarUrl
    required property string initials
    required property color avatarTop
    required property color avatarBottom
    required property bool isBot
    required property string presence
    required property color verifiedColor
    required property string badge
    required property bool self
    property bool last: false
    readonly property bool verified: verifiedColor.a > 0
    // The name line as NameLine lays it out: as tall as the tallest of the name, the robot
    // and the mark, at 11 from the top over a handle, else in the middle.
    readonly property real lineHeight: Math.max(label.implicitHeight, isBot ? 15 : 0, verified ? 16 : 0)
    readonly property real lineTop: handle === "" ? (height - lineHeight) / 2 : 11
    // What the pill takes at the end, with its margins.
    readonly property real pillSpace: badge !== "" ? pill.width + 16 : 8

    objectName: "memberRow"
    implicitHeight: 64

    MemberOnline {
        id: dot

        userId: row.isBot ? 0 : row.userId
    }
    // The initials on the name's gradient; a member with a picture gets the kit's Avatar.
    Rectangle {
        id: avatar

        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 20
        visible: row.avatarUrl === ""
        gradient: Gradient {
            GradientStop { position: 0; color: row.avatarTop }
            GradientStop { position: 1; color: row.avatarBottom }
        }

        Text {
            anchors.centerIn: parent
            text: row.initials
            textFormat: Text.PlainText
            font: Theme.ts(16, 700)
            lineHeight: 1.1
            color: "white"
            // An emoji has no outline (Pictures.initialsOutlined).
            style: Pictures.initialsOutlined(row.initials) ? Text.Outline : Text.Normal
            styleColor: "#33000000"
        }
    }
    Loader {
        anchors.fill: avatar
        active: row.avatarUrl !== ""
        sourceComponent: Avatar {
            size: 40
        }
        onLoaded: {
            item.name = Qt.binding(() => row.name)
            item.imageUrl = Qt.binding(() => row.avatarUrl)
        }
    }
    Loader {
        objectName: "memberOnline"
        anchors.right: avatar.right
        anchors.bottom: avatar.bottom
        anchors.rightMargin: -1
        anchors.bottomMargin: -1
        active: !row.isBot && dot.online
        sourceComponent: PresenceDot {
            diameter: Pictures.presenceDiameter(40)
            online: true
            ringColor: Theme.tokens.background
        }
        onLoaded: item.presence = Qt.binding(() => row.presence)
    }
    // The bot's robot, 4 pixels before the name.
    Text {
        visible: row.isBot
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.top
        anchors.verticalCenterOffset: row.lineTop + row.lineHeight / 2
        width: 15
        height: 15
        text: row.isBot ? "smart_toy" : ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.iconFamily("outlined")
        font.pixelSize: 15
        color: Theme.tokens.textHeading
        Accessible.ignored: true
    }
    Text {
        id: label

        objectName: "memberName"
        anchors.left: avatar.right
        anchors.leftMargin: row.isBot ? 31 : 12
        anchors.verticalCenter: parent.top
        anchors.verticalCenterOffset: row.lineTop + row.lineHeight / 2
        width: Math.min(implicitWidth, Math.max(0, row.width - 76 - row.pillSpace
                                                    - (row.isBot ? 19 : 0) - (row.verified ? 20 : 0)))
        text: row.name
        textFormat: Text.PlainText
        font: Theme.ts(15.5, 600)
        color: Theme.tokens.textHeading
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    // The verified mark, 4 pixels after the name.
    Text {
        visible: row.verified
        anchors.left: label.right
        anchors.leftMargin: 4
        anchors.verticalCenter: label.verticalCenter
        width: 16
        height: 16
        text: row.verified ? "verified" : ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.iconFamily("filled")
        font.pixelSize: 16
        color: row.verifiedColor
        Accessible.role: Accessible.Graphic
        Accessible.name: row.verified ? S.t("Verified", "تأییدشده") : ""
    }
    Text {
        visible: row.handle !== ""
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: row.pillSpace + 8
        y: row.lineTop + row.lineHeight + 2
        text: row.handle
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        font: Theme.ts(13)
        color: Theme.tokens.textSecondary
    }
    // The role's pill, for the owner and admins.
    Rectangle {
        id: pill

        objectName: "memberBadge"
        visible: row.badge !== ""
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: visible ? badgeText.implicitWidth + 16 : 0
        height: 22
        radius: 11
        color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.16)

        Text {
            id: badgeText

            anchors.centerIn: parent
            text: row.badge === "owner" ? S.t("Owner", "مالک") : row.badge === "admin" ? S.t("Admin", "مدیر") : ""
            textFormat: Text.PlainText
            font: Theme.ts(12, 600)
            // Dark themes draw the accent as text in their link shade: the accent is too dark.
            color: Theme.dark ? Theme.tokens.link : Theme.tokens.accent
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
