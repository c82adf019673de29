pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Newchat
import Quorel.Features.Explore

// The room-creation page of a group, a channel or a community: picture, name and description,
// a channel's note, a community's topic and rules, who can find it and its public ID, and the
// first members. "Create" in the bar makes the room and opens it.
Rectangle {
    id: page

    /// "group", "channel" or "community".
    property string type: "group"
    readonly property alias room: roomModel

    objectName: "createRoomPage"
    implicitWidth: 540
    implicitHeight: 680
    color: Theme.tokens.background

    CreateRoomModel {
        id: roomModel

        type: page.type
    }

    function pickMembers() {
        NewChat.pickUsers(page, {}).then(chosen => {
            if (chosen !== undefined && chosen !== null)
                roomModel.members = chosen;
        });
    }

    PageBar {
        id: bar

        width: parent.width
        title: page.type === "channel" ? S.t("New channel", "کانال جدید")
             : page.type === "community" ? S.t("New community", "انجمن جدید")
             : S.t("New group", "گروه جدید")
        // "Create" answers a press only while the room can be made (a handler makes it active).
        actions: [
            HeaderAction {
                objectName: "create-room"
                visible: roomModel.valid
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                label: S.t("Create", "ساختن")
                busy: roomModel.creating
                onPressed: roomModel.create()
            },
            HeaderAction {
                visible: !roomModel.valid
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                label: S.t("Create", "ساختن")
                busy: roomModel.creating
            }
        ]
    }

    Flickable {
        id: scroller

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: form.implicitHeight + 20 + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: form

            y: 20
            width: parent.width
            spacing: 12

            // The picture: a tinted circle with the add-a-photo mark.
            Rectangle {
                objectName: "room-photo"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96
                height: 96
                radius: 48
                color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.12)
                Accessible.role: Accessible.Button
                Accessible.name: S.t("Add photo", "افزودن عکس")
                Accessible.onPressAction: roomModel.pickPhoto()

                Icon {
                    anchors.centerIn: parent
                    // A chosen picture shows as chosen; another tap changes it.
                    name: roomModel.hasPhoto ? "check_circle" : "add_a_photo"
                    size: 34
                    color: Theme.tokens.accent
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: roomModel.pickPhoto()
                }
            }
            KitTextButton {
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.t("Add photo", "افزودن عکس")
                onClicked: roomModel.pickPhoto()
            }

            ListSection {
                width: parent.width

                FieldRow {
                    icon: page.type === "community" ? "forum" : page.type === "channel" ? "campaign" : "tag"

                    KitTextField {
                        id: nameField

                        objectName: "room-name"
                        width: parent.width
                        placeholderText: page.type === "channel" ? S.t("e.g. Company news", "مثلاً اخبار شرکت")
                                                                 : S.t("e.g. Design team", "مثلاً تیم طراحی")
                        TextLimit.maximum: 64
                        Component.onCompleted: forceActiveFocus()
                        onTextEdited: roomModel.name = text
                    }
                }
                FieldRow {
                    icon: "notes"

                    TextArea {
                        objectName: "room-description"
                        width: parent.width
                        placeholderText: S.t("A few words about it (optional)", "چند کلمه درباره‌اش (اختیاری)")
                        placeholderTextColor: Theme.theme.inputHintColor
                        wrapMode: TextEdit.Wrap
                        font: Theme.ts(16)
                        color: Theme.tokens.text
                        height: Math.min(implicitHeight, 4 * 22 + 24)
                        background: null
                        onTextChanged: roomModel.description = text
                    }
                }
            }

            Text {
                visible: page.type === "channel"
                x: 20
                width: parent.width - 40
                text: S.t("Only you and the admins you choose post in a channel; subscribers read.",
                          "در کانال فقط شما و مدیرانی که انتخاب می‌کنید پیام می‌فرستید؛ اعضا فقط می‌خوانند.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.ts(12.5)
                color: Theme.tokens.textSecondary
            }

            ListSection {
                visible: page.type === "community"
                width: parent.width

                ListItem {
                    id: topicRow

                    objectName: "community-topic"
                    title: S.t("Topic in Explore", "موضوع در شبکه")
                    subtitle: roomModel.category !== ""
                              ? Topics.topicLabel(roomModel.category)
                              : S.t("None: choose one so people interested in it find you",
                                    "ندارد؛ انتخاب کنید تا علاقه‌مندان آن موضوع شما را پیدا کنند")
                    icon: "explore"
                    chevron: true
                    onTapped: TopicFlows.pickTopic(topicRow, roomModel.category).then(key => {
                        if (key !== undefined && key !== null)
                            roomModel.category = key;
                    })
                }
                FieldRow {
                    icon: "gavel"

                    TextArea {
                        objectName: "community-rules"
                        width: parent.width
                        placeholderText: S.t("What may be posted here, and how", "چه چیزی و چطور می‌شود اینجا پست گذاشت")
                        placeholderTextColor: Theme.theme.inputHintColor
                        wrapMode: TextEdit.Wrap
                        font: Theme.ts(16)
                        color: Theme.tokens.text
                        height: Math.min(implicitHeight, 5 * 22 + 24)
                        background: null
                        onTextChanged: roomModel.rules = text
                    }
                }
            }
            Text {
                visible: page.type === "community"
                x: 20
                width: parent.width - 40
                text: S.t("A community is public by its ID. Everyone who joins writes whole posts, with these rules in view; posts take comments, and the community's posts reach Explore.",
                          "انجمن با شناسه‌اش عمومی است. هر کس عضو شود پست کامل می‌نویسد و این قوانین را پیش چشم دارد؛ پست‌ها نظر می‌گیرند و پست‌های انجمن در «شبکه» دیده می‌شوند.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.ts(12.5)
                color: Theme.tokens.textSecondary
            }

            ListSection {
                visible: page.type !== "community"
                width: parent.width
                header: S.t("Who can find it", "چه کسانی پیدایش می‌کنند")

                ListRadio {
                    objectName: "room-private"
                    title: S.t("Private", "خصوصی")
                    icon: "lock"
                    value: false
                    groupValue: roomModel.isPublic
                    onChanged: v => roomModel.isPublic = v
                }
                ListRadio {
                    objectName: "room-public"
                    title: S.t("Public", "عمومی")
                    icon: "public"
                    value: true
                    groupValue: roomModel.isPublic
                    onChanged: v => roomModel.isPublic = v
                }
            }
            Text {
                visible: page.type !== "community"
                x: 20
                width: parent.width - 40
                text: page.type === "channel"
                      ? (roomModel.isPublic ? S.t("Anyone can find it in search and join with its ID.",
                                                  "همه می‌توانند آن را در جستجو پیدا کنند و با شناسه‌اش عضو شوند.")
                                            : S.t("Not shown in search. People join only with an invite link you share.",
                                                  "در جستجو دیده نمی‌شود. فقط کسانی عضو می‌شوند که لینک دعوت را از شما بگیرند."))
                      : (roomModel.isPublic ? S.t("Anyone can find it in search, read it and join with its ID.",
                                                  "همه می‌توانند آن را در جستجو پیدا کنند، پیام‌هایش را ببینند و با شناسه‌اش عضو شوند.")
                                            : S.t("Not shown in search. People join only by invite link or when a member adds them.",
                                                  "در جستجو دیده نمی‌شود. فقط با لینک دعوت یا وقتی یکی از اعضا اضافه‌شان کند عضو می‌شوند."))
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.ts(12.5)
                color: Theme.tokens.textSecondary
            }

            ListSection {
                visible: roomModel.isPublic
                width: parent.width
                header: S.t("Public link (ID)", "لینک عمومی (شناسه)")

                FieldRow {
                    icon: "alternate_email"

                    KitTextField {
                        id: handleField

                        objectName: "room-handle"
                        width: parent.width
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true
                        horizontalAlignment: TextInput.AlignLeft
                        placeholderText: "name"
                        leftPadding: 14 + handlePrefix.implicitWidth
                        onTextEdited: {
                            const kept = roomModel.handle.edit(text);
                            if (kept !== text) {
                                text = kept;
                                cursorPosition = kept.length;
                            }
                        }

                        Text {
                            id: handlePrefix

                            anchors.left: parent.left
                            anchors.leftMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            text: "@ "
                            font: handleField.font
                            color: Theme.tokens.textSecondary
                        }
                    }
                }
            }
            Column {
                visible: roomModel.isPublic
                x: 20
                width: parent.width - 40
                spacing: 2

                Text {
                    objectName: "handle-status"
                    width: parent.width
                    height: 18
                    text: roomModel.handle.statusText
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(12.5)
                    color: roomModel.handle.state === "available" ? Theme.tokens.success
                         : (roomModel.handle.state === "taken" || roomModel.handle.state === "reserved"
                            || roomModel.handle.state === "invalid") ? Theme.tokens.danger
                         : Theme.tokens.textSecondary
                }
                Text {
                    width: parent.width
                    text: S.t("5–32 letters, digits or _, starting with a letter", "۵ تا ۳۲ حرف انگلیسی، عدد یا _ و شروع با حرف")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(12)
                    color: Theme.tokens.textSecondary
                }
            }

            ListSection {
                visible: page.type !== "community"
                width: parent.width

                ListItem {
                    objectName: "room-members"
                    title: S.t("Add members", "افزودن عضو")
                    subtitle: roomModel.membersText !== "" ? roomModel.membersText
                              : S.t("Optional; you can add people later too.", "اختیاری است؛ بعداً هم می‌توانید اضافه کنید.")
                    icon: "person_add"
                    onTapped: page.pickMembers()
                }
            }
        }
    }
}
