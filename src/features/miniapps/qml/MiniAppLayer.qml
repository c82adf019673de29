pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.MiniApps

// The main window's mini apps over everything else: on a wide window a floating panel that
// moves by its bar, resizes by six handles and minimises to a bar of chips; on a narrow window
// or in full screen across the whole window. One shell serves both, so switching between them
// keeps every page. With no sessions it is empty and takes no pointer. Geometry is
// MiniAppShellModel's.
Item {
    id: overlay

    readonly property MiniAppShellModel apps: MiniAppShellModel {
        windowSize: Qt.size(overlay.width, overlay.height)
    }
    readonly property bool floating: overlay.apps.floating
    readonly property rect frame: overlay.apps.panel

    objectName: "layer:MiniAppLayer"
    anchors.fill: parent
    visible: overlay.apps.count > 0
    enabled: overlay.visible

    // One resize handle: a movement passes the pointer's change since the last one.
    component Handle: Item {
        id: handle

        property int kind
        property int cursor

        DragHandler {
            id: drag

            property point last

            target: null
            cursorShape: handle.cursor
            onActiveChanged: {
                drag.last = drag.centroid.scenePosition;
                if (drag.active)
                    overlay.apps.resizeStart();
                else
                    overlay.apps.resizeEnd();
            }
            onCentroidChanged: {
                if (!drag.active)
                    return;
                const at = drag.centroid.scenePosition;
                overlay.apps.resizeBy(handle.kind, at.x - drag.last.x, at.y - drag.last.y);
                drag.last = at;
            }
        }
        HoverHandler {
            cursorShape: handle.cursor
        }
    }

    // Presses anywhere close an open page menu unless they land on its page.
    ClosesMenu {
        anchors.fill: parent
    }

    Item {
        id: frameItem

        objectName: "miniapp-panel"
        x: overlay.floating ? overlay.frame.x : 0
        y: overlay.floating ? overlay.frame.y : 0
        width: overlay.floating ? overlay.frame.width : overlay.width
        height: overlay.floating ? overlay.frame.height : overlay.height
        visible: !overlay.apps.minimized

        Shadow {
            visible: overlay.floating
            anchors.fill: parent
            radius: 14
        }
        Rectangle {
            id: card

            anchors.fill: parent
            radius: overlay.floating ? 14 : 0
            color: Theme.tokens.background
            border.width: overlay.floating && Theme.dark ? 1 : 0
            border.color: Qt.rgba(1, 1, 1, 0.14)
            clip: true

            MiniAppShell {
                anchors.fill: parent
                anchors.margins: card.border.width
                floating: overlay.floating
                draggable: overlay.floating
                onDrag: (dx, dy) => overlay.apps.dragBy(dx, dy)
            }
        }

        // The six handles; none at the top corners.
        Item {
            anchors.fill: parent
            visible: overlay.floating

            Handle {
                objectName: "miniapp-resize-left"
                kind: 0
                cursor: Qt.SizeHorCursor
                x: 0
                y: 20
                width: 8
                height: parent.height - 40
            }
            Handle {
                objectName: "miniapp-resize-right"
                kind: 1
                cursor: Qt.SizeHorCursor
                x: parent.width - 8
                y: 20
                width: 8
                height: parent.height - 40
            }
            Handle {
                objectName: "miniapp-resize-bottom"
                kind: 2
                cursor: Qt.SizeVerCursor
                x: 20
                y: parent.height - 8
                width: parent.width - 40
                height: 8
            }
            Handle {
                objectName: "miniapp-resize-top"
                kind: 3
                cursor: Qt.SizeVerCursor
                x: 20
                y: 0
                width: parent.width - 40
                height: 4
            }
            Handle {
                objectName: "miniapp-resize-bottom-right"
                kind: 4
                cursor: Qt.SizeFDiagCursor
                x: parent.width - 20
                y: parent.height - 20
                width: 20
                height: 20
            }
            Handle {
                objectName: "miniapp-resize-bottom-left"
                kind: 5
                cursor: Qt.SizeBDiagCursor
                x: 0
                y: parent.height - 20
                width: 20
                height: 20
            }
        }
    }

    // The minimised set: a card of chips, 8 pixels from the sides, its bottom 76 above the
    // window's.
    Item {
        id: strip

        visible: overlay.apps.minimized
        x: 8
        width: overlay.width - 16
        height: 44
        y: overlay.height - 76 - strip.height

        Rectangle {
            objectName: "miniapp-minimized"
            anchors.right: Theme.isWide(overlay.width) ? parent.right : undefined
            anchors.left: Theme.isWide(overlay.width) ? undefined : parent.left
            width: Math.min(parent.width, chips.contentWidth + 12)
            height: parent.height
            radius: 22
            color: Theme.tokens.card

            Shadow {
                anchors.fill: parent
                radius: 22
                z: -1
            }
            ListView {
                id: chips

                x: 6
                width: parent.width - 12
                height: parent.height
                orientation: ListView.Horizontal
                spacing: 4
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: overlay.apps.tabs

                delegate: Item {
                    id: chip

                    required property var sessionId
                    required property string label

                    objectName: "miniapp-chip-" + chip.sessionId
                    width: chipRow.implicitWidth + 16
                    height: chips.height
                    Accessible.role: Accessible.Button
                    Accessible.name: chip.label

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: overlay.apps.show(chip.sessionId)
                    }
                    Row {
                        id: chipRow

                        x: 8
                        height: parent.height
                        spacing: 6

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "apps"
                            variant: "round"
                            size: 18
                            color: Theme.tokens.accent
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, 160)
                            text: chip.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.ts(13, 600)
                            color: Theme.tokens.text
                        }
                        Item {
                            objectName: "miniapp-chip-close-" + chip.sessionId
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                            Accessible.role: Accessible.Button
                            Accessible.name: S.t("Close", "بستن")

                            Icon {
                                anchors.centerIn: parent
                                name: "cancel"
                                variant: "round"
                                size: 18
                                color: Theme.tokens.textSecondary
                            }
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: overlay.apps.close(chip.sessionId)
                            }
                        }
                    }
                }
            }
        }
    }
}
