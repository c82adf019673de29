pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.MiniApps

// The strip of a chat's bot tabs under its header: the app's back control while the shown tab
// wants one, "Chat" and one entry per visible tab, then the shown app's menu and, for those who
// may manage the chat, its tabs page. Everything it decides is the RoomTabsModel's.
//
//   RoomTabStrip { width: parent.width; tabs: roomTabs; backdrop: list }
Item {
    id: strip

    required property RoomTabsModel tabs
    /// What the glass shows through.
    property alias backdrop: glass.backdrop

    objectName: "roomTabStrip"
    implicitHeight: 38 + 6
    height: implicitHeight

    // The shown session wants its back arrow, followed as it changes.
    readonly property bool backShown: tabs.backVisible

    Glass {
        id: glass

        x: 8
        width: parent.width - 16
        height: 38
        radius: 19
        frostSize: 16
        tintOpacity: 0.85

        Row {
            id: controls

            anchors.fill: parent

            Item {
                width: strip.backShown ? 32 : 2
                height: 38

                RoomTabControl {
                    objectName: "room-tab-back"
                    visible: strip.backShown
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    tooltip: S.t("Back", "بازگشت")
                    icon: S.rtl ? "arrow_forward" : "arrow_back"
                    iconSize: 16
                    iconColor: Theme.tokens.text
                    onPressed: strip.tabs.back()
                }
            }
            Flickable {
                id: scroller

                width: controls.width - (strip.backShown ? 32 : 2) - (menu.visible ? 32 : 0)
                    - (manage.visible ? 32 : 0) - 4
                height: 38
                clip: true
                contentWidth: entries.width
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds

                Row {
                    id: entries

                    y: 4
                    height: 30

                    RoomTabEntry {
                        objectName: "room-tab-chat"
                        label: S.t("Chat", "گفتگو")
                        glyph: "chat_bubble_outline"
                        iconSize: 16
                        selected: !strip.tabs.tabShown
                        onTapped: strip.tabs.show(0)
                    }
                    Repeater {
                        model: strip.tabs.tabs

                        RoomTabEntry {
                            required property var model

                            objectName: "room-tab-" + model.botId
                            label: model.title
                            iconName: model.icon
                            iconSize: 17
                            avatarName: model.name
                            avatarUrl: model.avatarUrl
                            selected: model.selected
                            onTapped: strip.tabs.show(model.botId)
                        }
                    }
                }
            }
            RoomTabControl {
                id: menu

                objectName: "room-tab-menu"
                visible: strip.tabs.tabShown
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                tooltip: S.t("More", "بیشتر")
                icon: "more_vert"
                iconSize: 20
                iconColor: Theme.tokens.textSecondary
                onPressed: strip.tabs.openMenu(menu.mapToItem(null, menu.width / 2, menu.height))
            }
            RoomTabControl {
                id: manage

                objectName: "room-tabs-manage"
                visible: strip.tabs.canManage
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                tooltip: S.t("Tabs", "تب‌ها")
                icon: "tune"
                iconSize: 18
                iconColor: Theme.tokens.textSecondary
                onPressed: Nav.pushPanel(strip, Qt.resolvedUrl("RoomTabsPage.qml"), {
                    properties: { roomId: strip.tabs.roomId }
                })
            }
        }
    }
}
