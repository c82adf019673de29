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

        delegate: ListItem {
            id: groupRow

            required property var modelData

            objectName: "common-group-" + groupRow.modelData.roomId
            width: parent ? parent.width : 0
            title: groupRow.modelData.name
            subtitle: groupRow.modelData.members
            leading: Component {
                RoomAvatar {
                    size: 36
                    width: 36
                    height: 36
                    kind: groupRow.modelData.kind
                    name: groupRow.modelData.name
                    imageUrl: groupRow.modelData.avatarUrl
                }
            }
            onTapped: section.model.openGroup(groupRow.modelData.roomId)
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
