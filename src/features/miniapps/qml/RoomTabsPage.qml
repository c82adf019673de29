pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.MiniApps

// The tabs of a chat for those who manage it: every tab, hidden ones included, in the chat's
// order; a row is dragged by its leading part, renamed through the pencil and shown or hidden
// by its switch. Each change saves the whole list (RoomTabsPageModel).
//
//   Nav.pushPanel(view, "RoomTabsPage.qml", { properties: { roomId: 7 } })
Rectangle {
    id: page

    property double roomId: 0
    readonly property RoomTabsPageModel tabs: RoomTabsPageModel {
        roomId: page.roomId
    }
    readonly property RoomTabsPageModel vm: tabs

    objectName: "roomTabsPage"
    implicitWidth: 420
    implicitHeight: 620
    color: Theme.tokens.background

    function rename(botId) {
        Nav.promptText(page, S.t("Rename", "تغییر نام"), {
            hint: page.vm.botTitle(botId),
            initial: page.vm.customTitle(botId)
        }).then(text => {
            if (typeof text === "string")
                page.vm.rename(botId, text)
        })
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Tabs", "تب‌ها")
        close: true
        onBack: Nav.closePane(page) || Nav.pop(page)
    }
    Flickable {
        id: scroll

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: body.height + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: !rows.dragging

        Column {
            id: body

            y: 8
            width: scroll.width

            Text {
                objectName: "roomTabsIntro"
                x: 20
                width: parent.width - 40
                topPadding: 4
                bottomPadding: 12
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.5
                text: S.t("Bots in this chat can add tabs (a calendar, a task board…). Drag to order them, rename them, or hide the ones you don't need.",
                          "ربات‌های این گفتگو می‌توانند تب اضافه کنند (تقویم، تخته‌ی وظایف و…). با کشیدن ترتیبشان را عوض کنید، نامشان را تغییر دهید یا آن‌هایی را که لازم ندارید پنهان کنید.")
                font: Theme.ts(13)
                color: Theme.tokens.textSecondary
            }
            Item {
                id: rows

                // The row under the finger and how far it went.
                property int draggedIndex: -1
                property real draggedBy: 0
                readonly property bool dragging: draggedIndex >= 0
                readonly property real rowHeight: 64
                // Where the dragged row would land.
                readonly property int target: dragging
                    ? Math.max(0, Math.min(page.vm.count - 1, draggedIndex + Math.round(draggedBy / rowHeight)))
                    : -1

                width: parent.width
                height: page.vm.count * rowHeight

                Repeater {
                    model: page.vm.tabs

                    Item {
                        id: row

                        required property var model
                        required property int index

                        readonly property bool dragged: rows.draggedIndex === index
                        // The other rows make room for the dragged one.
                        readonly property real shift: {
                            if (!rows.dragging || dragged)
                                return 0
                            if (index > rows.draggedIndex && index <= rows.target)
                                return -rows.rowHeight
                            if (index < rows.draggedIndex && index >= rows.target)
                                return rows.rowHeight
                            return 0
                        }

                        objectName: "tab-setting-" + model.botId
                        width: rows.width
                        height: rows.rowHeight
                        y: index * rows.rowHeight + (dragged ? rows.draggedBy : shift)
                        z: dragged ? 1 : 0

                        Rectangle {
                            anchors.fill: parent
                            color: Theme.tokens.background
                            visible: row.dragged
                        }
                        Row {
                            id: lead

                            objectName: "tab-setting-handle-" + row.model.botId
                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            height: parent.height
                            spacing: 8

                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "drag_indicator"
                                variant: "round"
                                size: 22
                                color: Theme.tokens.textHint
                            }
                            RoomTabIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: row.model.icon
                                size: row.model.icon === "" ? 23 : 22
                                avatarName: row.model.name
                                avatarUrl: row.model.avatarUrl
                                color: Theme.tokens.text
                            }
                        }
                        // Dragging starts only from the leading part.
                        DragHandler {
                            target: null
                            xAxis.enabled: false
                            // The handle's own area.
                            parent: lead
                            onActiveChanged: {
                                if (active) {
                                    rows.draggedIndex = row.index
                                    rows.draggedBy = 0
                                } else {
                                    const from = rows.draggedIndex
                                    const to = rows.target
                                    rows.draggedIndex = -1
                                    rows.draggedBy = 0
                                    if (from >= 0 && to >= 0 && from !== to)
                                        page.vm.move(from, to)
                                }
                            }
                            onTranslationChanged: {
                                if (active)
                                    rows.draggedBy = translation.y
                            }
                        }
                        Column {
                            anchors.left: lead.right
                            anchors.leftMargin: 12
                            anchors.right: actions.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2

                            Text {
                                objectName: "tab-setting-title-" + row.model.botId
                                width: parent.width
                                textFormat: Text.PlainText
                                text: row.model.title
                                font: Theme.ts(15.5)
                                color: row.model.hidden ? Theme.tokens.textHint : Theme.tokens.text
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Text {
                                width: parent.width
                                textFormat: Text.PlainText
                                text: row.model.name
                                font: Theme.ts(12.5)
                                color: Theme.tokens.textSecondary
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                        Row {
                            id: actions

                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            height: parent.height
                            spacing: 4

                            RoomTabControl {
                                objectName: "tab-setting-rename-" + row.model.botId
                                anchors.verticalCenter: parent.verticalCenter
                                tooltip: S.t("Rename", "تغییر نام")
                                icon: "edit"
                                iconSize: 20
                                iconColor: Theme.tokens.textHint
                                onPressed: page.rename(row.model.botId)
                            }
                            KitSwitch {
                                objectName: "tab-setting-switch-" + row.model.botId
                                anchors.verticalCenter: parent.verticalCenter
                                checked: !row.model.hidden
                                onToggled: page.vm.setVisible(row.model.botId, checked)
                            }
                        }
                    }
                }
            }
        }
    }
}
