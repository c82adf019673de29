pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// A privacy exception list: a row per person (avatar, name, Delete) and "Add people" last.
//
//   PeopleSection { header: S.t("Hide from", "پنهان از"); people: vm.people
//                   onRemove: id => vm.remove(id); onAdd: page.addPeople() }
ListSection {
    id: section

    property PrivacyPeopleModel people
    /// A prefix of the rows' object names ("allow", "deny", "people").
    property string name: "people"

    signal remove(var userId)
    signal add

    Repeater {
        model: section.people

        delegate: PrivacyPersonRow {
            id: row

            required property var userId
            required name
            required avatarUrl

            objectName: section.name + "-person-" + userId
            avatarSize: 36

            HeaderIcon {
                objectName: section.name + "-delete-" + row.userId
                icon: "close"
                tooltip: S.t("Delete", "حذف")
                onPressed: section.remove(row.userId)
            }
        }
    }
    ListItem {
        objectName: section.name + "-add"
        title: S.t("Add people", "افزودن افراد")
        icon: "person_add"
        color: Theme.tokens.accent
        onTapped: section.add()
    }
}
