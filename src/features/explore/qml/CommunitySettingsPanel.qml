import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit

// A community's settings beside its page on a wide window: a panel 400 px wide and as tall as
// the window at the end side (right in English, left in Persian), sliding in from that side
// over a barrier a tap on which closes it. Its pane's first page is the room's information
// page, whose Back closes the panel; `closed` tells the page to read the preview again.
//
//   CommunitySettingsPanel { roomId: 30; onClosed: model.reload() }   // then open()
Popup {
    id: panel

    property real roomId: 0
    /// The window's width as the page last saw it: the slide starts one window width away.
    readonly property real windowWidth: parent ? parent.width : 0

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(400, windowWidth)
    height: parent ? parent.height : 0
    x: S.rtl ? 0 : windowWidth - width
    y: 0
    padding: 0

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.45 : 0.2)

        Behavior on opacity {
            NumberAnimation {
                duration: 220
            }
        }
    }
    enter: Transition {
        NumberAnimation {
            property: "x"
            from: S.rtl ? -panel.windowWidth : panel.windowWidth
            to: S.rtl ? 0 : panel.windowWidth - panel.width
            duration: 220
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "x"
            to: S.rtl ? -panel.width : panel.windowWidth
            duration: 200
            easing.type: Easing.InCubic
        }
    }
    background: Rectangle {
        color: Theme.tokens.popup(Theme.tokens.background)

        Shadow {
            anchors.fill: parent
            z: -1
        }
    }
    contentItem: Item {
        objectName: "community-settings-panel"
        // The overlay lies outside the page: the panel follows the language itself.
        LayoutMirroring.enabled: S.rtl
        LayoutMirroring.childrenInherit: true

        Loader {
            anchors.fill: parent
            active: panel.visible
            sourceComponent: PaneNavigator {
                initialPage: Qt.createComponent("qrc:/Quorel/Features/RoomInfo/RoomInfoPage.qml")
                initialProperties: ({ roomId: panel.roomId }) // qmllint disable unqualified
                onClosed: panel.close() // qmllint disable unqualified
            }
        }
    }
}
