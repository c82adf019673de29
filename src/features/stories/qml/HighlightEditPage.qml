pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Stories

// The owner's page for one highlight: the cover (84 px) with "Edit cover", the title, the
// count with "Add stories", then the stories, each with its remove button and a drag handle
// (a row moves only from its handle). "Save" sends it all at once.
Rectangle {
    id: page

    property double highlightId: 0

    objectName: "highlightEditPage"
    implicitWidth: 560
    implicitHeight: 720
    color: Theme.tokens.background

    HighlightEditModel {
        id: edit

        highlightId: page.highlightId
        onCloseRequested: Nav.close(page)
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Edit highlight", "ویرایش هایلایت")
        close: true
        actions: [
            BusyIndicator {
                visible: edit.busy
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                width: 18
                height: 18
                running: visible
            },
            HeaderAction {
                objectName: "highlight-save"
                visible: edit.canSave
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                label: S.t("Save", "ذخیره")
                onPressed: edit.save()
            },
            HeaderAction {
                visible: !edit.canSave && !edit.busy
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                label: S.t("Save", "ذخیره")
            }
        ]
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: !edit.loaded && !edit.failed
        running: visible
    }
    Text {
        anchors.centerIn: parent
        visible: edit.failed
        text: S.t("Something went wrong", "مشکلی پیش آمد")
        textFormat: Text.PlainText
        color: Theme.tokens.textSecondary
        font: Theme.ts(14)
    }
    Column {
        id: head

        anchors.top: bar.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 640)
        visible: edit.loaded
        topPadding: 20
        bottomPadding: 8
        spacing: 10

        Item {
            objectName: "highlight-cover"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 84
            height: 84
            Accessible.role: Accessible.Button
            Accessible.name: S.t("Edit cover", "ویرایش کاور")

            HighlightCover {
                anchors.fill: parent
                visible: edit.coverPicture === ""
                size: 84
                cover: edit.cover
            }
            RoundImage {
                anchors.fill: parent
                visible: edit.coverPicture !== ""
                source: visible ? Pictures.sizedNetImage(edit.coverPicture, 84) : ""
                radius: 42
            }
            TapHandler {
                onTapped: edit.changeCover()
            }
        }
        KitTextButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.t("Edit cover", "ویرایش کاور")
            onClicked: edit.changeCover()
        }
        KitTextField {
            id: title

            objectName: "highlight-title"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width - 40, 360)
            horizontalAlignment: TextInput.AlignHCenter
            placeholderText: S.t("Highlight name", "نام هایلایت")
            text: edit.title
            onTextEdited: {
                // Past 40 characters the model refuses the text whole: the field goes back.
                if (!edit.setTitle(text)) {
                    const at = cursorPosition
                    text = edit.title
                    cursorPosition = Math.min(at, text.length)
                }
            }
        }
        Item {
            x: 20
            width: parent.width - 40
            height: 40

            Text {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                text: edit.countText
                textFormat: Text.PlainText
                color: Theme.tokens.text
                font: Theme.ts(14, 700)
            }
            KitTextButton {
                objectName: "highlight-add"
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                enabled: edit.canAdd
                text: "+ " + S.t("Add stories", "افزودن استوری")
                onClicked: edit.add()
            }
        }
    }
    ListView {
        id: list

        objectName: "highlightStories"
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 640)
        visible: edit.loaded
        clip: true
        model: edit.stories
        moveDisplaced: Transition {
            NumberAnimation {
                properties: "y"
                duration: 140
            }
        }

        delegate: Item {
            id: row

            required property double storyId
            required property var thumb
            required property string title
            required property var created
            required property int index

            objectName: "hl-story-" + storyId
            width: list.width
            height: 76
            z: handle.active ? 2 : 1

            Rectangle {
                id: body

                width: row.width
                height: row.height
                color: handle.active ? Theme.tokens.card : "transparent"
                Drag.active: handle.active
                Drag.source: row
                Drag.hotSpot.y: height / 2

                Item {
                    id: picture

                    x: S.rtl ? parent.width - width - 20 : 20
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 64
                    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                    layer.effect: RoundMask {
                        radius: 6
                    }

                    StoryThumb {
                        anchors.fill: parent
                        thumb: row.thumb
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    x: S.rtl ? remove.x + remove.width + 8 : picture.x + picture.width + 12
                    width: parent.width - picture.width - remove.width - handleArea.width - 64
                    spacing: 2

                    // Left in the window's own direction: the window's mirroring puts Persian
                    // text against the picture.
                    Text {
                        objectName: "hl-title"
                        width: parent.width
                        text: row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                        color: Theme.tokens.text
                        font: Theme.ts(14.5)
                    }
                    Text {
                        width: parent.width
                        text: Calendar.listStamp(row.created, S.t("Yesterday", "دیروز"))
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        color: Theme.tokens.textSecondary
                        font: Theme.ts(12.5)
                    }
                }
                HeaderIcon {
                    id: remove

                    anchors.verticalCenter: parent.verticalCenter
                    x: S.rtl ? handleArea.x + handleArea.width : handleArea.x - width
                    icon: "close"
                    tooltip: S.t("Remove", "حذف")
                    onPressed: edit.remove(row.storyId)
                }
                Item {
                    id: handleArea

                    objectName: "hl-handle"
                    x: S.rtl ? 8 : parent.width - width - 8
                    width: 40
                    height: parent.height

                    Icon {
                        anchors.centerIn: parent
                        name: "drag_indicator"
                        size: 22
                        color: Theme.tokens.textSecondary
                    }
                    DragHandler {
                        id: handle

                        target: body
                        xAxis.enabled: false
                        onActiveChanged: {
                            if (active)
                                return
                            // Dropped: the row goes where its middle is, then sits back in place.
                            const middle = row.y + body.y + body.height / 2
                            const to = Math.max(0, Math.min(list.count - 1, Math.floor(middle / row.height)))
                            body.y = 0
                            edit.move(row.index, to)
                        }
                    }
                }
            }
        }
    }
}
