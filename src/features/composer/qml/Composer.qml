pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Text
import Quorel.Pickers
import Quorel.Features.Composer

// The message box at the bottom of a chat, over one ComposerModel. Top to bottom: a bot's
// inline results or command palette, the mention list, the reply or edit bar, the host's link
// bar (`linkSlot`), the main row (always left to right: the glass capsule, 8 pixels, the round
// send button) and a bot's reply keyboard. The capsule holds the voice draft, the recording,
// or the bot's buttons, "+", the field and the emoji button. The host makes a fresh composer
// when an edit starts or ends; a reply keeps it.
//
//   Composer { roomId: vm.roomId; roomType: vm.type; draft: vm.draft; aids: aids
//              replySeq: vm.replySeq; onSent: vm.clearEdit(); onCancel: vm.clearEdit() }
Item {
    id: composer

    property int roomId: 0
    property string roomType
    property string draft
    /// The bot's name in a bot chat (the share-contact question names it).
    property string botName
    property int replySeq: 0
    property string replyAuthor
    property string replyBody
    property int editingSeq: 0
    property string editingBody
    property string editingAttachments
    /// The page's bot aids (keyboard, commands, inline results).
    property ComposerAidsModel aids: null
    /// What the capsule's glass shows through.
    property Item backdrop: null
    /// More entries of the field's text menu (a function giving groups).
    property var moreGroups: null
    /// The host's bar under the reply bar (the link preview).
    property alias linkSlot: linkSlot.data

    readonly property alias field: field
    readonly property alias model: composerState
    readonly property string text: composerState.text
    readonly property bool editing: editingSeq > 0
    readonly property bool wide: Nav.windowWidth >= 750
    readonly property real minHeight: wide ? 52 : 48
    readonly property real maxHeight: wide ? 200 : 150
    // The program is putting text into the field (not the user's edit).
    property bool putting: false

    signal cancel
    signal sent
    /// The + menu's Location (parentSeq -1: none) and Poll.
    signal locationAsked(real parentSeq)
    signal pollAsked

    objectName: "composer"
    implicitHeight: column.height + 4

    // The field's send action and the send button: an inline query sends its first result
    // (nothing while it is still looked up); otherwise the text or the edit goes.
    function submit() {
        if (aids && !editing && aids.inlineMode) {
            if (aids.inlineCount > 0)
                aids.sendResult(0);
            if (aids.inlineCount > 0 || aids.inlineLoading)
                return;
        }
        if (composerState.submit())
            field.forceActiveFocus();
    }
    function press() {
        switch (composerState.sendButton) {
        case "sendVoice":
            composerState.sendVoice();
            break;
        case "stop":
            composerState.stopRecording(false);
            break;
        case "check":
        case "send":
            composer.submit();
            break;
        case "microphone":
            composerState.startRecording();
            break;
        }
    }
    function report(byUser) {
        composerState.edited(field.text, field.selectionStart, field.selectionEnd, byUser);
    }
    function openEmoji() {
        const p = emojiButton.mapToItem(null, 0, 0);
        Nav.showAnchoredPopup(emojiButton, Qt.rect(p.x, p.y, emojiButton.width, emojiButton.height),
                              emojiPopup, Qt.size(380, 440));
    }

    ComposerModel {
        id: composerState

        host: composer
        roomId: composer.roomId
        roomType: composer.roomType
        draft: composer.draft
        editingSeq: composer.editingSeq
        editingBody: composer.editingBody
        editingAttachments: composer.editingAttachments
        replySeq: composer.replySeq
        replyAuthor: composer.replyAuthor
        replyBody: composer.replyBody
        botId: composer.aids ? composer.aids.botId : 0
        keyboardPlaceholder: composer.aids && !composer.editing ? composer.aids.placeholder : ""
        onSent: composer.sent()
        onCancelled: composer.cancel()
        onLocationAsked: parentSeq => composer.locationAsked(parentSeq)
        onPollAsked: composer.pollAsked()
        onPutText: (text, caret) => {
            composer.putting = true;
            field.text = text;
            field.cursorPosition = caret;
            composer.putting = false;
        }
    }
    // Typing anywhere in the chat goes into the field.
    ComposerKeys {
        composer: composerState
        field: field
    }
    Connections {
        target: composer.aids
        function onTakeText(text) {
            composerState.putInline(text);
            field.forceActiveFocus();
        }
        function onResultSent() { composerState.putInline("") }
        function onFailed() { Nav.showToast(S.t("Something went wrong", "مشکلی پیش آمد")) }
    }
    Component.onCompleted: if (composer.wide) field.forceActiveFocus()
    Component.onDestruction: composerState.end()

    Column {
        id: column

        width: parent.width

        // 1 and 2. A bot's inline results, or its commands matching the text.
        Item {
            id: above

            readonly property bool inlineShown: !!composer.aids && composer.aids.inlineVisible
            readonly property bool paletteShown: !!composer.aids && !inlineShown
                                                 && composer.aids.palette.length > 0

            width: parent.width
            visible: inlineShown || paletteShown
            height: inlineShown ? inlinePanel.implicitHeight
                : paletteShown ? palette.implicitHeight : 0

            InlineResultsPanel {
                id: inlinePanel

                aids: composer.aids
                visible: above.inlineShown
                width: parent.width
                height: parent.height
            }
            CommandPalette {
                id: palette

                visible: above.paletteShown
                width: parent.width
                height: parent.height
                commands: composer.aids ? composer.aids.palette : []
                onPick: text => {
                    composerState.putInline("");
                    composerState.sendText(text);
                }
            }
        }
        // 3. The members for the "@" being typed.
        MentionList {
            width: parent.width
            visible: composerState.mentions.length > 0
            members: composerState.mentions
            onPick: index => {
                composerState.insertMention(index);
                field.forceActiveFocus();
            }
        }
        // 4. The message answered or edited.
        ComposerBar {
            x: 8
            width: parent.width - 16
            visible: composerState.barShown
            editing: composer.editing
            title: composerState.barTitle
            text: composerState.barText
            onClose: composerState.cancel()
        }
        // 5. The host's link bar.
        Item {
            id: linkSlot

            x: 12
            width: parent.width - 24
            height: childrenRect.height
        }
        // 6. The capsule and the send button, left to right in every language.
        Item {
            id: mainRow

            width: parent.width
            height: capsule.height + 8
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Glass {
                id: capsule

                objectName: "composerCapsule"
                x: composer.wide ? 16 : 12
                y: 4
                width: parent.width - 2 * x - sendButton.width - 8
                height: Math.max(composer.minHeight, Math.min(composer.maxHeight, field.implicitHeight))
                radius: composer.minHeight / 2
                backdrop: composer.backdrop
                tintOpacity: composer.editing ? 0.9 : undefined

                VoiceDraftStrip {
                    anchors.fill: parent
                    visible: composerState.voiceDraft
                    preview: composerState.preview
                    bars: composerState.voiceBars
                    durationMs: composerState.voiceDurationMs
                    onRemove: composerState.discardVoice()
                }
                RecordingStrip {
                    anchors.fill: parent
                    visible: composerState.recording && !composerState.voiceDraft
                    elapsedMs: composerState.voiceElapsedMs
                    level: composerState.voiceLevel
                    onCancel: composerState.stopRecording(true)
                    onStop: composerState.stopRecording(false)
                }
                Item {
                    id: writing

                    anchors.fill: parent
                    visible: !composerState.recording && !composerState.voiceDraft

                    Row {
                        id: leading

                        x: 4
                        height: composer.minHeight
                        anchors.bottom: parent.bottom

                        // The bot's web app: its label, or a grid icon while there is text.
                        Item {
                            id: menuApp

                            readonly property bool compact: composerState.text.trim().length > 0

                            objectName: "bot-menu-app"
                            visible: !!composerState.menuApp
                            anchors.verticalCenter: parent.verticalCenter
                            width: compact ? 40 : Math.max(36, appLabel.implicitWidth + 28) + 4
                            height: 36
                            clip: true
                            Accessible.role: Accessible.Button
                            Accessible.name: appLabel.text

                            Behavior on width {
                                NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
                            }
                            Rectangle {
                                x: 4
                                width: parent.width - 4
                                height: 36
                                radius: 18
                                color: appArea.pressed ? Theme.tokens.accentPressed : Theme.tokens.accent
                            }
                            Text {
                                id: appLabel

                                x: 18
                                anchors.verticalCenter: parent.verticalCenter
                                visible: !menuApp.compact
                                text: composerState.menuApp ? composerState.menuApp.text || "" : ""
                                textFormat: Text.PlainText
                                font: Theme.ts(14, Font.DemiBold)
                                color: "white"
                            }
                            Icon {
                                x: 4 + (parent.width - 4 - width) / 2
                                anchors.verticalCenter: parent.verticalCenter
                                visible: menuApp.compact
                                name: "apps"
                                size: 20
                                color: "white"
                            }
                            MouseArea {
                                id: appArea

                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: composerState.openMenuApp()

                                KitToolTip {
                                    shown: menuApp.compact && appArea.containsMouse
                                    delay: 600
                                    text: appLabel.text
                                }
                            }
                        }
                        // The reply keyboard's toggle, or the bot's "Menu".
                        ComposerIcon {
                            objectName: "keyboardToggle"
                            visible: !!composer.aids && composer.aids.hasKeyboard
                            anchors.verticalCenter: parent.verticalCenter
                            width: 44
                            icon: composer.aids && composer.aids.keyboardOpen ? "keyboard" : "apps"
                            tooltip: S.t("Bot keyboard", "صفحه‌کلید ربات")
                            onPressed: {
                                composer.aids.toggleKeyboard();
                                if (composer.aids.keyboardOpen)
                                    field.focus = false;
                                else
                                    field.forceActiveFocus();
                            }
                        }
                        BotMenuButton {
                            visible: !!composer.aids && !composer.aids.hasKeyboard && !composerState.menuApp
                                     && composer.aids.commands.length > 0
                            anchors.verticalCenter: parent.verticalCenter
                            commands: composer.aids ? composer.aids.commands : []
                            onChosen: text => composerState.chooseCommand(text)
                        }
                        ComposerIcon {
                            id: attachButton

                            objectName: "composerAttach"
                            visible: !composerState.secret
                            anchors.verticalCenter: parent.verticalCenter
                            icon: "add"
                            tooltip: S.t("Attachment", "پیوست")
                            onPressed: composerState.attachMenu(attachButton)
                        }
                    }
                    FontMetrics {
                        id: metrics

                        font: field.font
                    }
                    Flickable {
                        id: flick

                        x: leading.x + leading.width
                        width: emojiButton.x - x
                        height: parent.height
                        contentHeight: field.implicitHeight
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        interactive: contentHeight > height

                        TextArea.flickable: TextArea {
                            id: field

                            readonly property real pad: Math.max(4, (composer.minHeight - metrics.height) / 2)
                            readonly property bool textRtl: text.length > 0 ? TextFormat.isRightToLeft(text) : S.rtl

                            objectName: "composerField"
                            placeholderText: composerState.hint
                            placeholderTextColor: Theme.theme.inputHintColor
                            font: Theme.ts(16)
                            color: Theme.tokens.text
                            selectionColor: Theme.tokens.selection
                            selectedTextColor: Theme.tokens.text
                            wrapMode: TextEdit.Wrap
                            horizontalAlignment: textRtl ? Text.AlignRight : Text.AlignLeft
                            leftPadding: attachButton.visible || leading.width > 0 ? 4 : 14
                            rightPadding: 4
                            topPadding: pad
                            bottomPadding: pad
                            selectByMouse: true
                            persistentSelection: true
                            background: null
                            onTextChanged: composer.report(!composer.putting)
                            onCursorPositionChanged: if (text === composerState.text) composer.report(false)
                            // Keep the caret in view while the text scrolls.
                            onCursorRectangleChanged: {
                                if (cursorRectangle.y < flick.contentY)
                                    flick.contentY = cursorRectangle.y;
                                else if (cursorRectangle.y + cursorRectangle.height + bottomPadding > flick.contentY + flick.height)
                                    flick.contentY = cursorRectangle.y + cursorRectangle.height + bottomPadding - flick.height;
                            }
                            Keys.onPressed: event => {
                                switch (composerState.fieldKey(event.key, event.modifiers, event.isAutoRepeat)) {
                                case "paste":
                                    event.accepted = true;
                                    if (!composerState.pasteFromClipboard())
                                        field.paste();
                                    break;
                                case "submit":
                                    event.accepted = true;
                                    composer.submit();
                                    break;
                                case "cancel":
                                    event.accepted = true;
                                    composerState.cancel();
                                    break;
                                }
                            }

                            TextMenuArea {
                                anchors.fill: parent
                                field: field
                                moreGroups: composer.moreGroups
                            }
                        }
                    }
                    ComposerIcon {
                        id: emojiButton

                        objectName: "composerEmoji"
                        x: parent.width - width - 6
                        height: composer.minHeight
                        anchors.bottom: parent.bottom
                        icon: "sentiment_satisfied"
                        tooltip: S.t("Emoji", "ایموجی")
                        onPressed: composer.openEmoji()
                    }
                }
            }
            SendButton {
                id: sendButton

                x: capsule.x + capsule.width + 8
                y: capsule.y + capsule.height - height + 1
                size: composer.minHeight + 2
                mode: composerState.sendButton
                onActivated: composer.press()
            }
        }
        // 7. A bot's reply keyboard, under the field.
        ReplyKeyboardPanel {
            id: keyboardPanel

            visible: !!composer.aids && composer.aids.keyboardOpen && !composer.editing
            width: parent.width
            height: visible ? implicitHeight : 0
            rows: composer.aids ? composer.aids.keyboardRows : []
            resize: !!composer.aids && composer.aids.keyboardResize
            onKey: label => {
                switch (composer.aids.pressKey(label)) {
                case "send":
                    composerState.sendText(label);
                    break;
                case "contact":
                    Nav.confirm(keyboardPanel,
                                S.t("Share your phone number with ", "شماره‌ی موبایلتان با ")
                                + composer.botName + S.t("?", " به اشتراک گذاشته شود؟"),
                                { confirmText: S.t("Share", "اشتراک‌گذاری") })
                        .then(yes => { if (yes && composer.aids) composer.aids.shareContact() });
                    break;
                case "location":
                    composer.locationAsked(-1);
                    break;
                }
            }
        }
    }

    // The emoji and sticker picker beside the emoji button: emoji go into the field and the
    // picker stays; a sticker closes it and goes at once.
    Component {
        id: emojiPopup

        EmojiStickerPicker {
            id: picker

            stickers: composerState.stickers
            onEmoji: emoji => composerState.insertEmoji(emoji)
            onSticker: (id, url, mime, emoji) => {
                Nav.close(picker);
                composerState.sendSticker(id);
            }
        }
    }
}
