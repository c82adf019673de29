pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.MiniApps

// One open mini app: its start-up, then its web page with the loading bar until the app says
// it is ready, the app's bottom buttons beneath it, and the start-up's failure in its place.
// Every decision is the model's; this only lays it out.
Rectangle {
    id: root

    // The MiniAppSession shown.
    property QtObject session
    property bool inOwnWindow: false
    property bool embedded: false
    // The window's bottom safe-area inset.
    property real bottomInset: 0
    // The page's animations run (false while its tab is hidden).
    property bool running: true
    // The menu on show, while it shows.
    property var menuReply: null
    // An embedded page (a chat's tab) was closed by its app or its menu.
    signal embeddedClosed
    readonly property MiniAppViewController controller: MiniAppViewController {
        onReceived: (type, data) => root.page.event(type, data)
    }
    readonly property MiniAppPageModel page: MiniAppPageModel {
        session: root.session
        inOwnWindow: root.inOwnWindow
        embedded: root.embedded
        onSend: (type, json) => root.controller.sendJson(type, json)
        onViewportWanted: nextFrame.restart()
        item: root
        // The menu's entries at the point, then the chosen one's action.
        onMenuWanted: at => {
            const reply = Nav.showActions(root, root.page.menuEntries(), {
                at: at
            });
            root.menuReply = reply;
            reply.then(key => {
                root.menuReply = null;
                root.page.menuClosed(typeof key === "string" ? key : "");
            });
        }
        onMenuDismissWanted: {
            if (root.menuReply)
                root.menuReply.dismiss();
        }
        onReloadWanted: root.controller.reload()
        onEmbeddedClose: root.embeddedClosed()
    }

    color: root.page.backgroundColor.valid ? root.page.backgroundColor : Theme.tokens.background

    onHeightChanged: page.setViewportHeight(root.height)
    Component.onCompleted: {
        page.setViewportHeight(root.height);
        starting.start();
    }

    // The start-up runs after the first frame; a fresh viewport follows a change of full screen.
    Timer {
        id: starting

        interval: 0
        onTriggered: root.page.start()
    }
    Timer {
        id: nextFrame

        interval: 16
        onTriggered: root.page.sendViewport()
    }

    Column {
        anchors.fill: parent

        Item {
            id: content

            width: parent.width
            height: parent.height - (bar.visible ? bar.height : 0)

            Text {
                objectName: "miniapp-error"
                visible: root.page.startError !== ""
                anchors.fill: parent
                anchors.margins: 24
                text: root.page.startError
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Theme.ts(15)
                color: Theme.tokens.text
            }
            BusyIndicator {
                visible: root.page.startError === "" && root.page.pageAddress === ""
                running: visible && root.running
                anchors.centerIn: parent
            }
            // The web view, once the address is known (it loads that address once).
            Loader {
                id: web

                function open() {
                    if (web.active && web.status === Loader.Null)
                        web.setSource("MiniAppView.qml", {
                            url: root.page.pageAddress,
                            controller: root.controller
                        });
                }

                anchors.fill: parent
                active: root.page.startError === "" && root.page.pageAddress !== ""
                onActiveChanged: web.open()
                Component.onCompleted: web.open()
            }
            // The loading bar: a segment of the accent running along the top until the app
            // is ready.
            Item {
                id: loading

                objectName: "miniapp-loading"
                visible: root.page.startError === "" && root.page.pageAddress !== "" && !root.page.ready && !root.embedded
                width: parent.width
                height: 2
                clip: true

                Rectangle {
                    anchors.fill: parent
                    color: Theme.tokens.accent
                    opacity: 0.25
                }
                Rectangle {
                    id: segment

                    width: loading.width * 0.3
                    height: parent.height
                    color: Theme.tokens.accent

                    NumberAnimation on x {
                        from: -segment.width
                        to: loading.width
                        duration: 1200
                        loops: Animation.Infinite
                        running: loading.visible && root.running
                    }
                }
            }
        }
        Rectangle {
            id: bar

            visible: root.page.bottomOrder.length > 0
            width: parent.width
            height: 8 + 48 + 8 + root.bottomInset
            color: root.page.bottomBarColor.valid ? root.page.bottomBarColor : Theme.tokens.backgroundAlt

            Row {
                x: 12
                y: 8
                width: parent.width - 24
                spacing: 8

                Repeater {
                    model: root.page.bottomOrder

                    Rectangle {
                        id: button

                        required property string modelData
                        readonly property bool isMain: button.modelData === "main"
                        readonly property var look: button.isMain ? root.page.mainButton : root.page.secondaryButton
                        readonly property color ink: button.look.textColor.valid ? button.look.textColor : (button.isMain ? "#ffffff" : Theme.tokens.accent)

                        objectName: button.isMain ? "miniapp-main-button" : "miniapp-secondary-button"
                        width: (parent.width - (root.page.bottomOrder.length - 1) * 8) / root.page.bottomOrder.length
                        height: 48
                        radius: 12
                        color: button.look.color.valid ? button.look.color : (button.isMain ? Theme.tokens.accent : Theme.tokens.backgroundAlt)
                        opacity: button.look.pressable ? 1 : 0.5
                        Accessible.role: Accessible.Button
                        Accessible.name: button.look.text

                        Text {
                            visible: !button.look.spinning
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12
                            text: button.look.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font: Theme.ts(15, 600)
                            color: button.ink
                        }
                        BusyIndicator {
                            visible: button.look.spinning
                            running: visible
                            width: 20
                            height: 20
                            padding: 0
                            anchors.centerIn: parent
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: button.look.pressable
                            cursorShape: Qt.PointingHandCursor
                            onClicked: button.isMain ? root.page.pressMain() : root.page.pressSecondary()
                        }
                    }
                }
            }
        }
    }
}
