pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.MiniApps

// The frame around a window's open mini apps: the bar of tabs on top and, beneath it, one
// page per session in a navigator of its own, only the current one shown. Hidden pages stay
// alive (their web view, scroll position and pushed screens) with their animations paused.
// Every decision is MiniAppShellModel's.
//
//   MiniAppShell { anchors.fill: parent; inOwnWindow: true }
//   MiniAppShell { floating: true; draggable: true; onDrag: (dx, dy) => apps.dragBy(dx, dy) }
Item {
    id: root

    // Shown in the floating panel: the bar gets no top inset.
    property bool floating: false
    // The whole bar is the panel's drag handle (drag is emitted).
    property bool draggable: false
    // Shown in the mini-app window: no minimise and no full-screen button.
    property bool inOwnWindow: false
    property real topInset: 0
    readonly property MiniAppShellModel apps: MiniAppShellModel {}
    readonly property QtObject current: root.apps.current

    signal drag(real dx, real dy)

    component BarButton: Item {
        id: button

        property string icon
        property real iconSize: 20
        property string tooltip
        signal pressed

        width: 36
        height: 36
        Accessible.role: Accessible.Button
        Accessible.name: button.tooltip
        Accessible.onPressAction: button.pressed()

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.tokens.text
            opacity: area.pressed ? 0.12 : (area.containsMouse ? 0.06 : 0)
        }
        Icon {
            anchors.centerIn: parent
            name: button.icon
            variant: "round"
            size: button.iconSize
            color: Theme.tokens.text
        }
        MouseArea {
            id: area

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.pressed()
        }
        KitToolTip {
            shown: area.containsMouse
            text: button.tooltip
        }
    }

    Column {
        anchors.fill: parent

        // The tab bar: the top inset above a row of 44.
        Rectangle {
            id: bar

            objectName: "miniapp-bar"
            width: parent.width
            height: (root.floating ? 0 : root.topInset) + 44
            color: Theme.tokens.backgroundAlt

            // The panel's drag handle: a pan anywhere on the bar moves the panel, a tap still
            // reaches the button or tab beneath.
            DragHandler {
                id: dragger

                property point last

                enabled: root.draggable
                target: null
                cursorShape: Qt.SizeAllCursor
                onActiveChanged: {
                    dragger.last = dragger.centroid.scenePosition;
                    root.apps.setPointerBusy(dragger.active);
                }
                onCentroidChanged: {
                    if (!dragger.active)
                        return;
                    const at = dragger.centroid.scenePosition;
                    root.drag(at.x - dragger.last.x, at.y - dragger.last.y);
                    dragger.last = at;
                }
            }

            Row {
                id: row

                y: bar.height - 44
                height: 44
                width: parent.width
                spacing: 2

                Item {
                    width: 4
                    height: 1
                }
                BarButton {
                    objectName: "miniapp-close"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.current !== null
                    icon: root.apps.backVisible ? (S.rtl ? "arrow_forward" : "arrow_back") : "close"
                    iconSize: 21
                    tooltip: root.apps.backVisible ? S.t("Back", "بازگشت") : S.t("Close", "بستن")
                    onPressed: root.apps.backVisible ? root.apps.back() : root.apps.closeCurrent()
                }
                ListView {
                    id: tabs

                    objectName: "miniapp-tabs"
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.width - 4 - 6 - row.spacing * 5 - (root.current ? 36 * 2 : 0) - (root.inOwnWindow ? 0 : 36 * 2)
                    height: 36
                    orientation: ListView.Horizontal
                    spacing: 4
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: !root.draggable
                    model: root.apps.tabs

                    delegate: Rectangle {
                        id: tab

                        required property var sessionId
                        required property string label
                        required property bool active

                        objectName: "miniapp-tab-" + tab.sessionId
                        width: Math.min(180, content.implicitWidth + 16)
                        height: 36
                        radius: 10
                        color: tab.active ? Theme.tokens.background : "transparent"
                        Accessible.role: Accessible.PageTab
                        Accessible.name: tab.label

                        Behavior on color {
                            ColorAnimation {
                                duration: 200
                            }
                        }

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.apps.show(tab.sessionId)
                        }
                        Row {
                            id: content

                            x: 8
                            height: parent.height
                            spacing: 6

                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "apps"
                                variant: "round"
                                size: 16
                                color: tab.active ? Theme.tokens.accent : Theme.tokens.textSecondary
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, 180 - 16 - 16 - 28 - 12)
                                text: tab.label
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: Theme.ts(13, tab.active ? 600 : 400)
                                color: tab.active ? Theme.tokens.text : Theme.tokens.textSecondary
                            }
                            Item {
                                objectName: "miniapp-tab-close-" + tab.sessionId
                                width: 28
                                height: 28
                                anchors.verticalCenter: parent.verticalCenter
                                Accessible.role: Accessible.Button
                                Accessible.name: S.t("Close", "بستن")

                                Icon {
                                    anchors.centerIn: parent
                                    name: "close"
                                    variant: "round"
                                    size: 16
                                    color: Theme.tokens.textSecondary
                                }
                                MouseArea {
                                    id: closeArea

                                    anchors.fill: parent
                                    hoverEnabled: true
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: root.apps.close(tab.sessionId)
                                }
                                KitToolTip {
                                    shown: closeArea.containsMouse
                                    text: S.t("Close", "بستن")
                                }
                            }
                        }
                    }
                }
                BarButton {
                    objectName: "miniapp-minimize"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.inOwnWindow
                    icon: "remove"
                    tooltip: S.t("Minimise", "کوچک کردن")
                    onPressed: root.apps.minimize()
                }
                BarButton {
                    objectName: "miniapp-fullscreen"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !root.inOwnWindow
                    icon: root.apps.fullscreen ? "fullscreen_exit" : "fullscreen"
                    iconSize: 22
                    tooltip: root.apps.fullscreen ? S.t("Exit full screen", "خروج از تمام صفحه") : S.t("Full screen", "تمام صفحه")
                    onPressed: root.apps.toggleFullscreen()
                }
                BarButton {
                    id: menuButton

                    objectName: "miniapp-menu"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.current !== null
                    icon: "more_vert"
                    onPressed: root.apps.openMenu(menuButton.mapToItem(null, menuButton.width / 2, menuButton.height / 2))
                }
            }
        }

        // One slot per session, in list order; only the current one is shown.
        Item {
            id: pages

            width: parent.width
            height: parent.height - bar.height

            Repeater {
                model: root.apps.tabs

                delegate: Item {
                    id: slot

                    required property var sessionId
                    required property QtObject session
                    required property bool active

                    objectName: "miniapp-page-" + slot.sessionId
                    anchors.fill: parent
                    visible: slot.active
                    enabled: slot.active

                    PaneNavigator {
                        objectName: "miniapp-" + slot.sessionId
                        anchors.fill: parent
                        initialPage: pageComponent
                    }
                    Component {
                        id: pageComponent

                        MiniAppPage {
                            session: slot.session
                            inOwnWindow: root.inOwnWindow
                            running: slot.active
                        }
                    }
                }
            }
        }
    }
}
