pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// Who sees the phone number, or (`forMessages`) who may start a private chat: the three modes
// and what "My contacts" means here. A choice saves at once.
//
//   PhonePrivacyPage { forMessages: true }
SettingsScaffold {
    id: page

    property bool forMessages: false
    readonly property alias model: vm

    objectName: "phonePrivacyPage"
    title: vm.title

    PhonePrivacyModel {
        id: vm

        forMessages: page.forMessages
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
        message: vm.note
    }
}
