pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat
import Quorel.Features.RoomInfo
import Quorel.Features.Report

// The profile panel of one person or bot, optionally seen from the direct chat with them
// (`roomId`): the card with the big header and the action row, a bot's app and attachment-menu
// switch, about, note, status, email and phone, the groups in common, the chat's lists and
// settings, and a bot's own section. What shows is UserInfoModel's.
//
//   Nav.pushPanel(row, Qt.resolvedUrl("UserInfoPage.qml"), { properties: { userId: 7 } })
Rectangle {
    id: page

    property double userId: 0
    property double roomId: 0
    readonly property alias model: info

    objectName: "userInfoPage"
    implicitWidth: 420
    implicitHeight: 720
    color: Theme.tokens.background

    // ---- what other pages bring ----

    // The report sheet for the person, with the page's room when it has one.
    function report() {
        Report.showReport(page, page.roomId > 0 ? page.roomId : null, S.t("Report user", "گزارش کاربر"), page.userId)
    }
    // The person's stories full screen, from the first one.
    function openStories() {
        info.openStories()
    }

    // ---- this page's own flows ----

    function openMenu(at) {
        Nav.showActions(page, info.userMenu, { at: at }).then(id => {
            switch (id) {
            case "copyLink":
                info.copyLink()
                break
            case "block":
                page.toggleBlock(true)
                break
            case "unblock":
                page.toggleBlock(false)
                break
            case "report":
                page.report()
                break
            }
        })
    }
    function toggleBlock(block) {
        if (!block) {
            info.setBlocked(false)
            return
        }
        Nav.confirm(page, info.blockQuestion(), {
            confirmText: S.t("Block", "مسدود کردن"),
            danger: true
        }).then(yes => { if (yes && info) info.setBlocked(true) })
    }
    function editNote() {
        Nav.promptText(page, S.t("Note", "یادداشت"), {
            hint: S.t("Only you can see this note", "فقط شما این یادداشت را می\u200cبینید"),
            maxLines: 5,
            initial: info.note
        }).then(text => { if (text !== undefined && info) info.saveNote(text) })
    }
    function toggleBot(stop) {
        if (!stop) {
            info.setStopped(false)
            return
        }
        Nav.confirm(page, S.t("Stop this bot? It will no longer be able to message you.",
                              "این ربات متوقف شود؟ دیگر نمی\u200cتواند برایتان پیام بفرستد."), {
            confirmText: S.t("Stop bot", "توقف ربات"),
            danger: true
        }).then(yes => { if (yes && info) info.setStopped(true) })
    }
    function addBotToChat() {
        const choices = info.botChatChoices()
        if (choices.length === 0)
            return
        Nav.showActions(page, choices, { header: botChatHeader }).then(id => {
            if (id !== undefined && info)
                info.addBotTo(id)
        })
    }

    UserInfoModel {
        id: info

        userId: page.userId
        roomId: page.roomId
    }
    RoomInfoModel {
        id: roomInfo

        roomId: page.roomId
    }
    Component {
        id: botChatHeader

        Text {
            textFormat: Text.PlainText
            text: info.botChatHeader()
            font: Theme.ts(14, 700)
            color: Theme.tokens.textHeading
        }
    }

    PageBar {
        id: bar

        width: parent.width
        title: info.pageTitle
        actions: [
            HeaderIcon {
                id: more

                objectName: "user-menu"
                visible: info.moreMenu
                icon: "more_vert"
                tooltip: S.t("More", "بیشتر")
                onPressed: page.openMenu(more.mapToItem(null, 0, more.height))
            }
        ]
    }
    Flickable {
        id: flick

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 40
        clip: true

        ReadableWidth {
            width: flick.width
            height: column.implicitHeight

            Column {
                id: column

                width: parent.width
                topPadding: 8
                spacing: 8

                // The card and the app button line up with the list sections' cards.
                InfoCard {
                    id: headerCard

                    x: 14
                    width: parent.width - 28

                    BigHeader {
                        width: parent.width
                        ground: headerCard.surface
                        title: info.name
                        avatarUrl: info.avatarUrl
                        subtitle: info.subtitle
                        bot: info.bot
                        roomKind: ""
                        presenceDot: info.presenceDot
                        online: info.online
                        presence: info.presence
                        storyAction: info.hasStories
                        storyUnseen: info.storiesUnseen
                        onStoryTapped: page.openStories()
                    }
                    Row {
                        id: buttons

                        readonly property int count: 1 + (info.secretButton ? 1 : 0) + (info.callButton ? 1 : 0)
                                                     + (info.profileButton ? 1 : 0)
                        readonly property real share: (width - (count - 1) * spacing) / count

                        width: parent.width
                        spacing: 4

                        ActionButton {
                            objectName: "user-message"
                            width: buttons.share
                            icon: "chat_bubble"
                            label: S.t("Message", "پیام")
                            onTapped: info.message()
                        }
                        ActionButton {
                            objectName: "user-secret"
                            visible: info.secretButton
                            width: buttons.share
                            icon: "lock"
                            label: S.t("Secret chat", "گفتگوی امن")
                            onTapped: info.secretChat(page)
                        }
                        ActionButton {
                            objectName: "user-call"
                            visible: info.callButton
                            width: buttons.share
                            icon: "call"
                            label: S.t("Call", "تماس")
                            onTapped: info.call()
                        }
                        ActionButton {
                            objectName: "user-profile"
                            visible: info.profileButton
                            width: buttons.share
                            icon: "account_circle"
                            label: S.t("Profile", "پروفایل")
                            onTapped: info.openProfile()
                        }
                    }
                }
                KitButton {
                    objectName: "bot-open-app"
                    visible: info.openApp
                    x: 14
                    width: parent.width - 28
                    text: S.t("Open App", "باز کردن برنامه")
                    onClicked: info.openBotApp()
                }
                AttachMenuSwitch {
                    visible: info.bot && info.attachEntry
                    width: parent.width
                    model: info
                }
                ListSection {
                    visible: info.bio !== ""
                    width: parent.width
                    header: info.aboutTitle

                    TextEdit {
                        objectName: "user-bio"
                        x: 16
                        width: parent.width - 32
                        topPadding: 12
                        bottomPadding: 12
                        readOnly: true
                        selectByMouse: true
                        wrapMode: Text.Wrap
                        textFormat: TextEdit.PlainText
                        text: info.bio
                        font: Theme.ts(15)
                        color: Theme.tokens.text
                        selectionColor: Theme.tokens.selection
                    }
                }
                ListSection {
                    visible: info.noteSection
                    width: parent.width
                    header: S.t("Note", "یادداشت")

                    ListItem {
                        objectName: "user-note"
                        icon: "edit_note"
                        title: info.note !== "" ? info.note : S.t("Add a note", "افزودن یادداشت")
                        subtitle: info.note !== "" ? "" : S.t("Only you can see this note",
                                                             "فقط شما این یادداشت را می\u200cبینید")
                        color: info.note !== "" ? "transparent" : Theme.tokens.accent
                        onTapped: page.editNote()
                    }
                }
                ListSection {
                    visible: info.status !== ""
                    width: parent.width
                    header: S.t("Status", "وضعیت")

                    ListItem {
                        objectName: "user-status"
                        title: info.status
                    }
                }
                ListSection {
                    visible: info.email !== "" || info.phone !== ""
                    width: parent.width

                    ListItem {
                        objectName: "user-email"
                        visible: info.email !== ""
                        icon: "mail"
                        title: info.email
                        subtitle: S.t("Email", "ایمیل")
                    }
                    ListItem {
                        objectName: "user-phone"
                        visible: info.phone !== ""
                        icon: "call"
                        title: "\u2066" + info.phone + "\u2069"
                        subtitle: S.t("Mobile", "موبایل")
                        onTapped: info.copyPhone()
                    }
                }
                CommonGroups {
                    visible: info.commonGroups.length > 0
                    width: parent.width
                    model: info
                }
                RoomLists {
                    visible: page.roomId !== 0 && info.hasRoom
                    width: parent.width
                    model: roomInfo
                    onMembers: {}
                    onLeave: {}
                    onRemove: {}
                }
                ListSection {
                    visible: info.botSection
                    width: parent.width

                    ListItem {
                        objectName: "bot-add-to-chat"
                        icon: "group_add"
                        title: S.t("Add to group or channel", "افزودن به گروه یا کانال")
                        onTapped: page.addBotToChat()
                    }
                    ListItem {
                        objectName: "bot-stop"
                        visible: info.stopRow
                        icon: info.blocked ? "play_arrow" : "stop_circle"
                        color: info.blocked ? "transparent" : Theme.tokens.danger
                        title: info.blocked ? S.t("Restart bot", "راه\u200cاندازی دوباره\u200cی ربات")
                                            : S.t("Stop bot", "توقف ربات")
                        onTapped: page.toggleBot(!info.blocked)
                    }
                }
            }
        }
    }
}
