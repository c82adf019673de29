pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Rooms

// The top of the folder editor: the name field (at most 24 characters) and the five kinds of
// rooms the folder can take in.
Column {
    id: head

    property FolderEditorModel editor: null
    /// The name field takes the keyboard focus at once.
    property bool focusName: false
    readonly property var kinds: editor ? editor.kinds : []

    width: parent ? parent.width : 0
    spacing: 8
    topPadding: 12
    bottomPadding: 8

    Text {
        x: 16
        text: S.t("Folder name", "نام پوشه")
        textFormat: Text.PlainText
        font: Theme.ts(13, 600)
        color: Theme.tokens.textSecondary
    }
    KitTextField {
        objectName: "folderName"
        x: 16
        width: parent.width - 32
        TextLimit.maximum: 24
        text: head.editor ? head.editor.name : ""
        focus: head.focusName
        onTextEdited: {
            if (head.editor)
                head.editor.name = text
        }
    }
    Text {
        x: 16
        topPadding: 8
        text: S.t("Include", "شامل")
        textFormat: Text.PlainText
        font: Theme.ts(13, 600)
        color: Theme.tokens.textSecondary
    }
    Flow {
        x: 16
        width: parent.width - 32
        spacing: 8

        Repeater {
            model: [
                { kind: "personal", icon: "person", en: "Personal", fa: "شخصی" },
                { kind: "groups", icon: "group", en: "Groups", fa: "گروه‌ها" },
                { kind: "channels", icon: "campaign", en: "Channels", fa: "کانال‌ها" },
                { kind: "bots", icon: "smart_toy", en: "Bots", fa: "ربات‌ها" },
                { kind: "unread", icon: "mark_chat_unread", en: "Unread", fa: "خوانده‌نشده" }
            ]

            delegate: Rectangle {
                id: chip

                required property var modelData
                readonly property bool on: head.kinds.indexOf(modelData.kind) >= 0

                objectName: "kind-" + modelData.kind
                height: 34
                width: chipRow.implicitWidth + 24
                radius: 17
                color: on ? Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.16)
                          : "transparent"
                border.width: 1
                border.color: on ? Theme.tokens.accent : Theme.tokens.border
                Accessible.role: Accessible.CheckBox
                Accessible.name: S.t(modelData.en, modelData.fa)
                Accessible.checked: on

                Row {
                    id: chipRow

                    anchors.centerIn: parent
                    spacing: 6

                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: chip.modelData.icon
                        size: 18
                        color: chip.on ? Theme.tokens.accent : Theme.tokens.textSecondary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: S.t(chip.modelData.en, chip.modelData.fa)
                        textFormat: Text.PlainText
                        font: Theme.ts(14, 500)
                        color: chip.on ? Theme.tokens.accent : Theme.tokens.text
                    }
                }
                TapHandler {
                    onTapped: {
                    if (head.editor)
                        head.editor.toggleKind(chip.modelData.kind)
                }
                }
            }
        }
    }
    Text {
        x: 16
        topPadding: 8
        text: S.t("Chosen chats", "گفتگوهای انتخابی")
        textFormat: Text.PlainText
        font: Theme.ts(13, 600)
        color: Theme.tokens.textSecondary
    }
}
