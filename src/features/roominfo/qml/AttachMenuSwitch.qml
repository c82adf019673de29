import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.RoomInfo

// A bot's place in the attachment menu, once its entry is known: a switch whose change asks
// the model (a confirmation first when adding); the switch follows the entry.
//
//   AttachMenuSwitch { model: info; width: parent.width }
ListSection {
    id: section

    required property UserInfoModel model

    visible: section.model.attachEntry

    ListSwitch {
        objectName: "attach-menu-switch"
        icon: "add_circle"
        title: S.t("In the attachment menu (+)", "در منوی پیوست (+)")
        subtitle: S.t("The bot's Mini App opens from the + button in chats",
                      "مینی\u200cاپ ربات از دکمه\u200cی + در گفتگوها باز می\u200cشود")
        value: section.model.inAttachMenu
        onChanged: v => section.model.setInAttachMenu(v)
    }
}
