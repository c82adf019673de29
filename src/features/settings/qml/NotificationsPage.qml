import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Notifications and sound": whether a message in a chat that is not open plays a sound.
SettingsScaffold {
    objectName: "notificationsPage"
    title: S.t("Notifications and sound", "اعلان\u200cها و صدا")

    SettingsPrefsModel {
        id: prefs
    }

    ListSection {
        ListSwitch {
            objectName: "message-sound"
            title: S.t("New message sound", "صدای پیام جدید")
            subtitle: S.t("Plays a short sound when a message arrives in a conversation that is not open.",
                          "وقتی پیامی در گفتگویی که باز نیست می\u200cرسد، صدای کوتاهی پخش می\u200cشود.")
            icon: "volume_up"
            value: prefs.messageSound
            onChanged: v => prefs.chooseMessageSound(v)
        }
    }
}
