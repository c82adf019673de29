import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Pickers
import Quorel.Features.Settings

// "Chat settings": the key that sends a message (with the note on new lines) and the quick
// reaction of a double tap with its emoji.
SettingsScaffold {
    id: page

    objectName: "chatSettingsPage"
    title: S.t("Chat settings", "تنظیمات گفتگو")

    SettingsPrefsModel {
        id: prefs
    }

    // The picker opens at the shown emoji's centre (window coordinates), as a sheet while it
    // has not been laid out; a dismissed picker changes nothing.
    function pickEmoji() {
        const at = shownEmoji.width > 0 ? shownEmoji.mapToItem(null, shownEmoji.width / 2, shownEmoji.height / 2)
                                        : undefined
        Pickers.pickEmoji(page, at).then(emoji => {
            if (emoji && prefs)
                prefs.chooseEmoji(emoji)
        })
    }

    ListSection {
        header: S.t("Key to send messages", "کلید ارسال پیام")

        ListRadio {
            objectName: "send-enter"
            title: S.t("Send with Enter", "ارسال با Enter")
            value: "enter"
            groupValue: prefs.sendKey
            onChanged: v => prefs.chooseSendKey(v)
        }
        ListRadio {
            objectName: "send-ctrlEnter"
            title: S.t("Send with Ctrl + Enter", "ارسال با Ctrl + Enter")
            value: "ctrlEnter"
            groupValue: prefs.sendKey
            onChanged: v => prefs.chooseSendKey(v)
        }
        ListRadio {
            objectName: "send-shiftEnter"
            title: S.t("Send with Shift + Enter", "ارسال با Shift + Enter")
            value: "shiftEnter"
            groupValue: prefs.sendKey
            onChanged: v => prefs.chooseSendKey(v)
        }
    }
    ListInfo {
        objectName: "sendKeyNote"
        message: prefs.sendKeyNote
    }
    ListSection {
        header: S.t("Quick reaction", "واکنش سریع")

        ListSwitch {
            objectName: "quick-reaction"
            title: S.t("React by double-tapping a message", "واکنش با دو بار زدن روی پیام")
            icon: "touch_app"
            value: prefs.quickReaction
            onChanged: v => prefs.chooseQuickReaction(v)
        }
        ListItem {
            objectName: "quick-emoji"
            visible: prefs.quickReaction
            title: S.t("Reaction emoji", "ایموجی واکنش")
            icon: "emoji_emotions"
            onTapped: page.pickEmoji()

            trailing: [
                Text {
                    id: shownEmoji

                    objectName: "quickEmojiShown"
                    text: prefs.quickEmoji
                    textFormat: Text.PlainText
                    font: Theme.plain(22)
                    color: Theme.tokens.text
                }
            ]
        }
    }
    ListInfo {
        message: S.t("When on, double-tapping a message puts your chosen emoji on it. Doing it again takes it off.",
                     "وقتی روشن باشد، با دو بار زدن روی هر پیام، ایموجی انتخابی شما روی آن می\u200cنشیند. اگر دوباره این کار را بکنید، برداشته می\u200cشود.")
    }
}
