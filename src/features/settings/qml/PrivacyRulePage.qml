pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Newchat
import Quorel.Features.Settings

// A privacy rule with exceptions (calls, adds, stories): the three modes with what the rule is
// about, then "Always allowed" unless the mode is Everyone and "Never allowed" unless it is
// Nobody. Every change saves at once.
//
//   PrivacyRulePage { rule: "calls" }
SettingsScaffold {
    id: page

    property string rule
    readonly property alias model: vm

    objectName: "privacyRulePage"
    title: vm.title

    PrivacyRuleModel {
        id: vm

        rule: page.rule
    }

    /// The picker for one list ("allow" or "deny"), offering nobody already in it.
    function addPeople(list: string) {
        NewChat.pickUsers(page, {
            exclude: list === "allow" ? vm.allowIds : vm.denyIds,
            title: S.t("Add people", "افزودن افراد")
        }).then(chosen => {
            if (chosen)
                vm.add(list, chosen)
        })
    }

    Item {
        width: parent.width
        height: 120
        visible: !vm.loaded

        BusyIndicator {
            objectName: "privacyLoading"
            anchors.centerIn: parent
            running: parent.visible
        }
    }
    ListSection {
        visible: vm.loaded
        header: vm.question

        ListRadio {
            objectName: "mode-everyone"
            title: S.t("Everyone", "همه")
            value: "everyone"
            groupValue: vm.mode
            onChanged: v => vm.choose(v)
        }
        ListRadio {
            objectName: "mode-contacts"
            title: S.t("My contacts", "مخاطبان من")
            value: "contacts"
            groupValue: vm.mode
            onChanged: v => vm.choose(v)
        }
        ListRadio {
            objectName: "mode-nobody"
            title: S.t("Nobody", "هیچ\u200cکس")
            value: "nobody"
            groupValue: vm.mode
            onChanged: v => vm.choose(v)
        }
    }
    ListInfo {
        visible: vm.loaded
        message: vm.explanation
    }
    PeopleSection {
        objectName: "allowSection"
        visible: vm.allowShown
        name: "allow"
        header: S.t("Always allowed", "همیشه اجازه دارند")
        people: vm.allowed
        onRemove: id => vm.remove("allow", id)
        onAdd: page.addPeople("allow")
    }
    PeopleSection {
        objectName: "denySection"
        visible: vm.denyShown
        name: "deny"
        header: S.t("Never allowed", "هیچ\u200cوقت اجازه ندارند")
        people: vm.denied
        onRemove: id => vm.remove("deny", id)
        onAdd: page.addPeople("deny")
    }
}
