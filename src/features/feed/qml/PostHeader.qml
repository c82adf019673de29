pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Feed
import Quorel.Ui

// The header line above a post: the room's name with its badge and handle (a group post's
// author instead of the handle), a community post's author on a line of its own, the age, and
// "More", which opens the post menu.
//
//   PostHeader { width: parent.width; post: card.post; onChanged: card.rebuild()
//                onGone: reason => { if (reason === "deleted") card.gone = true } }
//
// `details` (the post page, the comments sheet) draws larger names and leaves out the age;
// `home` tells that the post stands inside its own community's page.
Item {
    id: header

    property var post
    property bool details: false
    property bool home: false
    readonly property var parts: view.header
    readonly property bool community: parts.authorLine === true

    // An action wrote into the post: the owner draws it again.
    signal changed
    // The post leaves its list: "deleted" or "hidden".
    signal gone(string reason)

    implicitHeight: Math.max(more.height, lines.implicitHeight)

    PostViewModel {
        id: view

        post: header.post
        details: header.details
        home: header.home
        onEdited: header.changed()
        onGone: reason => header.gone(reason)
    }

    // One line: a name (bold, tap: its place), the badge, a label, and the age.
    component NameRow: Item {
        id: row

        property string name
        property int nameSize: 15
        property int nameWeight: Font.Bold
        property color nameColor: Theme.tokens.text
        property string verified
        property string label
        property bool labelLeftToRight: false
        property int labelSize: 14
        property string age
        property bool nameTappable: true
        property string nameKey
        signal nameTapped

        readonly property real tail: (age !== "" ? dot.implicitWidth + 8 + ageText.implicitWidth : 0)
        readonly property real badge: verified !== "" ? 15 + 4 : 0
        readonly property real room: Math.max(0, width - tail - badge)

        implicitHeight: 22
        Row {
            anchors.left: parent.left
            height: parent.height
            spacing: 0

            Text {
                id: nameText

                objectName: row.nameKey
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, row.room)
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.ts(row.nameSize, row.nameWeight)
                color: row.nameColor

                // A MouseArea: a card beneath takes only the taps nothing above it took.
                MouseArea {
                    anchors.fill: parent
                    enabled: row.nameTappable
                    cursorShape: Qt.PointingHandCursor
                    onClicked: row.nameTapped()
                }
            }
            Item {
                visible: row.verified !== ""
                width: row.badge
                height: parent.height

                VerifiedBadge {
                    anchors.centerIn: parent
                    verified: row.verified
                    size: 15
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: row.label !== "" && width > 0
                leftPadding: LayoutMirroring.enabled ? 0 : 4
                rightPadding: LayoutMirroring.enabled ? 4 : 0
                width: Math.min(implicitWidth, Math.max(0, row.room - nameText.width))
                text: row.labelLeftToRight ? "\u2066" + row.label + "\u2069" : row.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.ts(row.labelSize)
                color: Theme.tokens.textSecondary
            }
            Text {
                id: dot

                anchors.verticalCenter: parent.verticalCenter
                visible: row.age !== ""
                leftPadding: 4
                rightPadding: 4
                text: "·"
                font: Theme.ts(13)
                color: Theme.tokens.textSecondary
            }
            Text {
                id: ageText

                objectName: "post-age"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.age !== ""
                text: row.age
                font: Theme.ts(13)
                color: Theme.tokens.textSecondary
            }
        }
    }

    Column {
        id: lines

        anchors.left: parent.left
        anchors.right: more.left
        anchors.rightMargin: 4

        // A community post: the community's line (left out inside its own page), then the
        // author's.
        NameRow {
            width: parent.width
            visible: !header.community || header.parts.communityLine === true
            name: header.parts.name ?? ""
            nameSize: header.parts.nameSize ?? 15
            nameKey: "post-room-name"
            verified: header.parts.verified ?? ""
            label: header.parts.label ?? ""
            labelLeftToRight: header.parts.labelLeftToRight === true
            age: !header.community && header.parts.age === true ? header.parts.ageText : ""
            onNameTapped: view.openHome()
        }
        NameRow {
            width: parent.width
            visible: header.community
            name: header.parts.authorName ?? ""
            nameKey: "post-author-name"
            nameSize: header.parts.authorProminent === true ? header.parts.nameSize : 13
            nameWeight: header.parts.authorProminent === true ? Font.Bold : Font.DemiBold
            nameColor: header.parts.authorProminent === true ? Theme.tokens.text : Theme.tokens.textSecondary
            nameTappable: header.parts.authorTappable === true
            age: header.parts.age === true ? header.parts.ageText : ""
            onNameTapped: view.openAuthor()
        }
    }

    Item {
        id: more

        objectName: "post-more"
        anchors.right: parent.right
        anchors.top: parent.top
        width: 28
        height: 28
        Accessible.role: Accessible.Button
        Accessible.name: S.t("More", "بیشتر")
        Accessible.onPressAction: view.more()

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.tokens.text
            opacity: moreArea.pressed ? 0.12 : (moreArea.containsMouse ? 0.06 : 0)
        }
        Icon {
            anchors.centerIn: parent
            name: "more_horiz"
            variant: "round"
            size: 19
            color: Theme.tokens.textSecondary
        }
        MouseArea {
            id: moreArea

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: view.more()
            onContainsMouseChanged: if (containsMouse) moreAreaTip.active = true
        }
        // The tooltip is made when the pointer first rests here: most buttons never show one.
        Loader {
            id: moreAreaTip

            active: false
            source: active ? "qrc:/Quorel/Kit/HeaderIconTip.qml" : ""
            onLoaded: {
                item.shown = Qt.binding(() => moreArea.containsMouse)
                item.text = Qt.binding(() => S.t("More", "بیشتر"))
            }
        }
    }
}
