pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.RoomEdit
import Quorel.Features.Explore

// The room-editing page of an owner or admin: name and description, a community's rules, who
// may post, a channel's comments, the topic in Explore, public or private with its ID, and
// "Save changes". What shows for which kind of room is the model's.
Rectangle {
    id: page

    property int roomId
    readonly property alias edit: model

    objectName: "editRoomPage"
    implicitWidth: 540
    implicitHeight: 680
    color: Theme.tokens.background

    EditRoomModel {
        id: model

        roomId: page.roomId
        onSaved: Nav.pop(page)
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Edit room", "ویرایش اتاق")
    }

    Flickable {
        id: scroller

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: form.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: form

            visible: model.ready
            x: 20
            y: 20
            width: scroller.width - 40
            spacing: 16

            LabeledField {
                width: parent.width
                label: S.t("Name", "نام")

                KitTextField {
                    objectName: "edit-name"
                    width: parent.width
                    text: model.name
                    onTextEdited: model.name = text
                }
            }
            LabeledField {
                width: parent.width
                label: S.t("Description", "توضیحات")

                EditArea {
                    objectName: "edit-description"
                    width: parent.width
                    minLines: 2
                    maxLines: 5
                    text: model.description
                    onEdited: t => model.description = t
                }
            }
            LabeledField {
                visible: model.showRules
                width: parent.width
                label: S.t("Community rules", "قوانین انجمن")

                EditArea {
                    objectName: "edit-rules"
                    width: parent.width
                    minLines: 3
                    maxLines: 10
                    placeholderText: S.t("What may be posted here, and how", "چه چیزی و چطور می‌شود اینجا پست گذاشت")
                    text: model.rules
                    onEdited: t => model.rules = t
                }
            }
            ListSection {
                readonly property bool anyRow: model.showReadOnly || model.showComments || model.showTopic || model.showPublic

                visible: anyRow
                x: -14
                width: parent.width + 28

                ListSwitch {
                    objectName: "edit-read-only"
                    visible: model.showReadOnly
                    title: S.t("Read only", "فقط‌خواندنی")
                    subtitle: S.t("Only admins can post", "فقط مدیران می‌توانند پیام بفرستند")
                    icon: "campaign"
                    value: model.readOnly
                    onChanged: v => model.readOnly = v
                }
                ListSwitch {
                    objectName: "edit-comments"
                    visible: model.showComments
                    title: S.t("Allow comments on posts", "اجازه‌ی نظر دادن روی پست‌ها")
                    subtitle: S.t("People can write comments under this channel's posts.",
                                  "افراد می‌توانند زیر پست‌های این کانال نظر بنویسند.")
                    icon: "forum"
                    value: model.comments
                    onChanged: v => model.comments = v
                }
                ListItem {
                    id: topicRow

                    objectName: "room-topic"
                    visible: model.showTopic
                    title: S.t("Topic in Explore", "موضوع در شبکه")
                    subtitle: model.topicText
                    icon: "explore"
                    chevron: true
                    onTapped: TopicFlows.pickTopic(topicRow, model.category).then(key => {
                        if (key !== undefined && key !== null)
                            model.category = key;
                    })
                }
                ListSwitch {
                    objectName: "edit-public"
                    visible: model.showPublic
                    title: S.t("Public", "عمومی")
                    icon: "public"
                    value: model.isPublic
                    onChanged: v => model.isPublic = v
                }
            }
            // The Public switch's subtitle, under its card: too long for a row's two lines.
            Text {
                objectName: "edit-public-note"
                visible: model.showPublic
                width: parent.width
                topPadding: -12
                text: S.t("Anyone can find a public channel or group and join it by its ID. Without an ID it is private: people join by invite link.",
                          "کانال یا گروه عمومی را همه می‌توانند با شناسه‌اش پیدا کنند و عضو شوند. بدون شناسه خصوصی است و با لینک دعوت عضو می‌شوند.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.ts(12.5)
                color: Theme.tokens.textSecondary
            }
            LabeledField {
                visible: model.showHandle
                width: parent.width
                label: S.t("Public link (ID)", "لینک عمومی (شناسه)")

                KitTextField {
                    id: handleField

                    objectName: "edit-handle"
                    width: parent.width
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    horizontalAlignment: TextInput.AlignLeft
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhPreferLatin
                    leftPadding: 14 + handlePrefix.implicitWidth
                    text: model.handle
                    onTextEdited: {
                        const kept = model.editHandle(text);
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
                        textFormat: Text.PlainText
                        font: handleField.font
                        color: Theme.tokens.textSecondary
                    }
                }
            }
            KitButton {
                objectName: "edit-save"
                width: parent.width
                enabled: !model.busy
                text: S.t("Save changes", "ذخیره تغییرات")
                onClicked: model.save()
            }
        }
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 80
            visible: !model.ready
            running: visible
        }
    }
}
