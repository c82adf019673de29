pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Features.Explore
import Quorel.Features.Feed

// The communities of a topic: the topic bar (its first chip "All"; a pick calls `picked`),
// the row "New community", then a spinner while the topic loads, the empty-topic text, or one
// row per community with its counts and Join (a check once the user belongs to it). A tap on
// a row opens the community's page.
//
//   TopicRoomsView { topic: page.topic; onPicked: key => Nav.appGo(browsePath(key)) }
Item {
    id: view

    property string topic
    readonly property alias model: vm
    readonly property alias bar: topicBar

    signal picked(string key)

    TopicRoomsModel {
        id: vm

        topic: view.topic
    }

    TopicBar {
        id: topicBar

        width: parent.width
        selected: vm.topic
        firstLabel: S.t("All", "همه")
        onPicked: key => view.picked(key)
    }

    ListView {
        id: list

        objectName: "topic-rooms"
        anchors.top: topicBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: vm.rooms
        bottomMargin: 100

        // "New community" and what stands in for rows. Made from its own file: Qt 6.4 warns
        // about a header written inside a file of bound components.
        header: Qt.createComponent("TopicRoomsHead.qml")
        onHeaderItemChanged: {
            if (!headerItem)
                return;
            headerItem.rooms = vm;
            headerItem.newCommunity.connect(() => TopicFlows.newCommunity(view));
        }

        delegate: Item {
            id: room

            required property int roomId
            required property string name
            required property string description
            required property string avatarUrl
            required property string verified
            required property string counts
            required property bool member

            objectName: "topic-community-" + roomId
            width: ListView.view.width
            height: Math.max(72, texts.implicitHeight + 20)

            TapHandler {
                onTapped: Feed.openRoomProfile(room.roomId)
            }
            Avatar {
                id: avatar

                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                size: 46
                name: room.name
                imageUrl: room.avatarUrl
            }
            Column {
                id: texts

                anchors.left: avatar.right
                anchors.leftMargin: 12
                anchors.right: end.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Row {
                    width: parent.width
                    spacing: 3

                    Text {
                        width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 3 : 0))
                        text: room.name
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        font: Theme.ts(15, 600)
                        color: Theme.tokens.textHeading
                    }
                    VerifiedBadge {
                        id: badge

                        visible: room.verified.length > 0
                        verified: room.verified
                        size: 14
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Text {
                    visible: room.description.length > 0
                    width: parent.width
                    text: room.description
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font: Theme.ts(13)
                    color: Theme.tokens.text
                }
                Text {
                    objectName: "topic-community-counts"
                    width: parent.width
                    text: room.counts
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font: Theme.ts(12.5)
                    color: Theme.tokens.textSecondary
                }
            }
            Item {
                id: end

                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: room.member ? 24 : join.width
                height: 32

                Icon {
                    objectName: "topic-community-joined"
                    visible: room.member
                    anchors.centerIn: parent
                    name: "check_circle"
                    size: 24
                    color: Theme.tokens.accent
                }
                Rectangle {
                    id: join

                    objectName: "topic-community-join"
                    visible: !room.member
                    width: Math.max(70, joinText.implicitWidth + 28)
                    height: 32
                    radius: 16
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.tokens.accent

                    Text {
                        id: joinText

                        anchors.centerIn: parent
                        text: S.t("Join", "پیوستن")
                        textFormat: Text.PlainText
                        font: Theme.ts(14, 600)
                        color: Theme.tokens.accent
                    }
                    TapHandler {
                        onTapped: vm.join(room.roomId)
                    }
                }
            }
        }
    }
}
