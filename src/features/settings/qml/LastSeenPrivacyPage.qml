pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Newchat
import Quorel.Features.Settings

// "Last active and online": Everyone or Nobody, then the people it is hidden from (Everyone)
// or shown to (any other mode), and what hiding it costs. Every change saves at once.
SettingsScaffold {
    id: page

    readonly property alias model: vm

    objectName: "lastSeenPrivacyPage"
    title: S.t("Last active and online", "آخرین فعالیت و آنلاین بودن")

    LastSeenPrivacyModel {
        id: vm
    }

    function addPeople() {
        NewChat.pickUsers(page, { exclude: vm.shownIds, title: S.t("Add people", "افزودن افراد") })
            .then(chosen => {
                if (chosen)
                    vm.add(chosen)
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
        header: S.t("Who can see it", "چه کسانی ببینند")

        ListRadio {
            objectName: "mode-everyone"
            title: S.t("Everyone", "همه")
            value: "everyone"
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
    PeopleSection {
        objectName: "lastSeenPeople"
        visible: vm.loaded
        name: "people"
        header: vm.hideFromShown ? S.t("Hide from", "پنهان از") : S.t("Show to", "نمایش به")
        people: vm.people
        onRemove: id => vm.remove(id)
        onAdd: page.addPeople()
    }
    ListInfo {
        visible: vm.loaded
        message: S.t("If you hide your last activity, you will not see other people's either.",
                     "اگر آخرین فعالیت خود را پنهان کنید، آخرین فعالیت دیگران را هم نخواهید دید.")
    }
}
