pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.RoomInfo
import Quorel.Features.Rooms

// The groups the user shares with a person: one row per room found in the chats list (the
// first 5 until "Show all"), each opening its room. Not drawn when none was found.
//
//   CommonGroups { model: info; width: parent.width }
ListSection {
    id: section

    required property UserInfoModel model

    visible: section.model.commonGroups.length > 0
    header: section.model.commonTitle

    Repeater {
        model: section.model.commonGroups

        // A room's row: its avatar, its name over the member count.
        delegate: Item {
            id: groupRow

            required property var modelData

            objectName: "common-group-" + groupRow.modelData.roomId
            width: parent ? parent.width : 0
            height: 56

            RoomAvatar {
                id: groupAvatar

                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                size: 36
                kind: groupRow.modelData.kind
                name: groupRow.modelData.name
                imageUrl: groupRow.modelData.avatarUrl
            }
            Column {
                anchors.left: groupAvatar.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    text: groupRow.modelData.name
                    font: Theme.ts(15)
                    color: Theme.tokens.text
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.PlainText
                    text: groupRow.modelData.members
                    font: Theme.ts(12.5)
                    color: Theme.tokens.textSecondary
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: section.model.openGroup(groupRow.modelData.roomId)
            }
        }
    }
    ListItem {
        objectName: "common-show-all"
        visible: section.model.commonShowAll
        icon: "expand_more"
        color: Theme.tokens.accent
        title: S.t("Show all", "همه")
        onTapped: section.model.showAllGroups()
    }
}
