pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.MiniApps

// The pages of a chat's opened tabs, over the chat. While the messages show it is invisible
// and takes no input; while a tab shows, an opaque layer hides the chat and the pages stand
// from `pagesTop` down. Every opened page stays alive: the shown one in place, the others moved
// out of view below, without input and with their animations stopped.
//
//   RoomTabsHost { anchors.fill: parent; tabs: roomTabs; pagesTop: header.height }
Item {
    id: host

    required property RoomTabsModel tabs
    /// Where the pages begin, from the host's top edge.
    property real pagesTop: 0
    /// The window's bottom safe-area inset.
    property real bottomInset: 0

    objectName: "roomTabsHost"
    visible: tabs.tabShown
    enabled: tabs.tabShown

    Rectangle {
        anchors.fill: parent
        color: Theme.tokens.background
        // Taps on the cover never reach the chat beneath.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
    }
    Item {
        id: pages

        y: host.pagesTop
        width: parent.width
        height: Math.max(0, parent.height - host.pagesTop)
        clip: true

        Repeater {
            model: host.tabs.sessions

            Item {
                id: slot

                required property var model

                objectName: "room-tab-page-" + model.botId
                width: pages.width
                height: pages.height
                y: model.shown ? 0 : height * 1.02
                enabled: model.shown

                MiniAppPage {
                    objectName: "room-tab-app-" + slot.model.sessionId
                    anchors.fill: parent
                    session: slot.model.session
                    inOwnWindow: false
                    embedded: true
                    bottomInset: host.bottomInset
                    running: slot.model.shown && host.tabs.tabShown
                    // Closing the app of a tab returns to the messages; its page stays alive.
                    onEmbeddedClosed: host.tabs.show(0)
                }
            }
        }
    }
}
