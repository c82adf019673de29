pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Explore
import Quorel.Features.Stories

// A person's profile header: the avatar (in its story ring while the person has stories; a tap
// there plays them) with the online dot and the three counts, the name with its badge, "@username", the bio, the
// private note and the buttons row, then the person's highlights.
//
//   ProfileHeader { width: parent.width; person: model; onEditNote: page.editNote() }
Column {
    id: header

    property PersonProfileModel person: null
    readonly property bool wide: Theme.isWide(Nav.windowWidth)
    readonly property real inner: width - 40

    signal editNote

    objectName: "profileHeader"
    topPadding: 18
    bottomPadding: 16

    Item {
        x: 20
        width: header.inner
        height: top.height

        Row {
            id: top

            width: parent.width
            spacing: 20

            Item {
                id: face

                readonly property bool ring: header.person !== null && header.person.storyCount > 0
                readonly property real avatarSize: header.wide ? 96 : 84

                width: avatarSize + (ring ? 10 : 0)
                height: width

                // The story ring round the avatar while there are stories.
                StoryRing {
                    objectName: "profileStoryRing"
                    visible: face.ring
                    anchors.fill: parent
                    size: face.width
                    hasStories: face.ring
                    unseen: header.person !== null && header.person.storiesUnseen
                    avatarShown: false
                }
                Avatar {
                    anchors.centerIn: parent
                    size: face.avatarSize
                    name: header.person ? header.person.title : ""
                    imageUrl: header.person ? header.person.avatarUrl : ""
                    seed: header.person ? header.person.userId : 0
                }
                TapHandler {
                    enabled: face.ring
                    onTapped: header.person.openStories()
                }
                HoverHandler {
                    enabled: face.ring
                    cursorShape: Qt.PointingHandCursor
                }
                Rectangle {
                    objectName: "profileOnline"
                    visible: header.person !== null && header.person.online
                    width: 18
                    height: 18
                    radius: 9
                    x: face.width - width - (face.ring ? 8 : 4)
                    y: face.height - height - (face.ring ? 8 : 4)
                    color: Pictures.presenceColor(Theme.tokens, true, "online")
                    border.width: 3
                    border.color: Theme.tokens.background
                }
            }
            Row {
                anchors.verticalCenter: face.verticalCenter
                width: top.width - face.width - top.spacing

                Repeater {
                    model: [
                        { value: header.person ? header.person.posts : 0, label: S.t("Posts", "پست") },
                        { value: header.person ? header.person.followers : 0, label: S.t("Followers", "دنبال‌کننده") },
                        { value: header.person ? header.person.followingCount : 0, label: S.t("Following", "دنبال‌شونده") }
                    ]

                    Item {
                        id: countCell

                        required property var modelData

                        width: parent.width / 3
                        height: count.height

                        ProfileCount {
                            id: count

                            anchors.horizontalCenter: parent.horizontalCenter
                            value: countCell.modelData.value
                            label: countCell.modelData.label
                        }
                    }
                }
            }
        }
    }
    Item {
        width: 1
        height: 14
    }
    Row {
        x: 20
        width: header.inner
        spacing: 6

        Text {
            id: name

            objectName: "profileTitle"
            width: Math.min(implicitWidth, header.inner - (badge.visible ? 24 : 0))
            text: header.person ? header.person.title : ""
            textFormat: Text.PlainText
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            color: Theme.tokens.textHeading
            font: Theme.ts(header.wide ? 21 : 19, 800)
        }
        VerifiedBadge {
            id: badge

            anchors.verticalCenter: name.verticalCenter
            visible: header.person !== null && header.person.verified !== ""
            verified: header.person ? header.person.verified : ""
            size: 18
        }
    }
    Text {
        objectName: "profileUsername"
        x: 20
        width: header.inner
        visible: header.person !== null && header.person.username !== ""
        text: header.person ? "@" + header.person.username : ""
        textFormat: Text.PlainText
        // At the start of the line in both languages, read left to right.
        horizontalAlignment: Text.AlignLeft
        color: Theme.tokens.textSecondary
        font: Theme.ts(14)
    }
    Item {
        width: 1
        height: 10
        visible: bio.visible
    }
    Bio {
        id: bio

        objectName: "profileBio"
        x: 20
        width: header.inner
        visible: text !== ""
        text: header.person ? header.person.bio : ""
    }
    Item {
        width: 1
        height: 10
        visible: noteRow.visible
    }
    Rectangle {
        id: noteRow

        objectName: "profileNote"
        x: 20
        width: header.inner
        height: noteLine.implicitHeight + 12
        visible: header.person !== null && header.person.note !== ""
        radius: 8
        color: noteTap.pressed ? Theme.tokens.hover : "transparent"

        Row {
            id: noteLine

            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 6

            Icon {
                name: "sticky_note_2"
                size: 16
                color: Theme.tokens.textSecondary
            }
            Text {
                width: parent.width - 22
                text: header.person ? header.person.note : ""
                textFormat: Text.PlainText
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                color: Theme.tokens.textSecondary
                font: Theme.ts(13.5)
            }
        }
        TapHandler {
            id: noteTap

            onTapped: header.editNote()
        }
    }
    Item {
        width: 1
        height: 16
    }
    // The buttons row: an equal share each, compact below 420 px.
    Row {
        id: buttons

        readonly property var entries: header.person ? header.person.buttons(header.inner) : []
        readonly property real gaps: entries.filter(e => e.gapBefore).length * 8

        objectName: "profileButtons"
        x: 20
        width: header.inner

        Repeater {
            model: buttons.entries

            Row {
                id: entry

                required property var modelData
                readonly property real share: (buttons.width - buttons.gaps) / Math.max(1, buttons.entries.length)

                Item {
                    visible: entry.modelData.gapBefore
                    width: 8
                    height: 1
                }
                FollowButton {
                    readonly property bool shown: entry.modelData.key === "profile-following"
                                                  || entry.modelData.key === "profile-follow"

                    visible: shown
                    width: shown ? entry.share : 0
                    height: 40
                    roomId: header.person ? header.person.roomId : 0
                    following: header.person !== null && header.person.following
                    busy: header.person !== null && header.person.followBusy
                    minWidth: 0
                    onFollow: if (header.person) header.person.follow()
                    onChanged: if (header.person) header.person.reloadChannel()
                }
                Rectangle {
                readonly property bool shown: !entry.modelData.key.startsWith("profile-follow")

                objectName: entry.modelData.key
                visible: shown
                width: shown ? entry.share : 0
                height: 40
                radius: 12
                color: tap.pressed ? Theme.tokens.hover : "transparent"
                border.width: 1
                border.color: Theme.tokens.separator

                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    width: Math.min(implicitWidth, parent.width - 16)

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: entry.modelData.icon
                        name: "chat_bubble_outline"
                        size: 18
                        color: Theme.tokens.text
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.label
                        textFormat: Text.PlainText
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                        color: Theme.tokens.text
                        font: Theme.ts(14.5, 600)
                    }
                }
                TapHandler {
                    id: tap

                    onTapped: {
                        if (!header.person)
                            return
                        if (entry.modelData.key === "person-message")
                            header.person.message()
                        else if (entry.modelData.key === "person-edit")
                            header.person.editProfile(header.wide)
                    }
                }
                }
            }
        }
    }
    Item {
        width: 1
        height: 12
    }
    HighlightsRow {
        width: header.width
        userId: header.person ? header.person.userId : 0
    }
}
