import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat

// The chat page of one room. Layers from back to front: the background, the message list (run
// under the header and the bottom area, inset by their measured heights) with its
// scroll-to-bottom control, the header stack, the bottom area, and the drop target. In the wide
// layout a side panel (lists, search, info pages) slides in beside it.
Item {
    id: view

    objectName: "chatView"

    property int roomId: 0
    property int jump: 0
    property bool back: false
    readonly property alias chat: vm
    readonly property bool wide: Nav.isWide

    // The side panel: the page shown, and the serial that starts each opened panel afresh.
    property Component side: null
    property var sideProperties: ({})
    property int sideSerial: 0
    property Component sideShown: null
    property real sideT: side ? 1 : 0
    property bool dragging: false

    function openSide(page, properties) {
        if (wide) {
            sideProperties = properties || {}
            side = page
            sideShown = page
            sideSerial += 1
        } else {
            Nav.pushPanel(view, page, { properties: properties || {} })
        }
    }
    function closeSide() { side = null }
    function openList(kind) {
        openSide(listPage, {
            roomId: view.roomId,
            kind: kind,
            title: vm.listTitle(kind),
            emptyText: vm.listEmptyText(kind),
            opens: true
        })
    }
    function askLeave() {
        Nav.confirm(view, vm.leaveQuestion(), {
            confirmText: S.t("Leave", "ترک کردن"),
            danger: true
        }).then(yes => { if (yes) vm.leave() })
    }
    function askDelete() {
        Nav.confirm(view, vm.deleteQuestion(), {
            confirmText: S.t("Delete", "حذف"),
            danger: true
        }).then(yes => { if (yes) vm.deleteSelected() })
    }

    Behavior on sideT {
        NumberAnimation { duration: 280; easing.type: Easing.OutCubic }
    }
    onSideTChanged: if (sideT === 0 && !side) sideShown = null

    ChatViewModel {
        id: vm

        roomId: view.roomId
        jump: view.jump
    }

    Component {
        id: listPage

        MessageListPage {
            onOpened: seq => {
                // Jumping to the message arrives with the message window.
                if (!view.wide)
                    Nav.pop(this)
            }
        }
    }

    Item {
        id: page

        width: parent.width - slot.width
        height: parent.height

        // 1. The background.
        Wallpaper {
            anchors.fill: parent
            name: "none"
        }

        // 2. The message area: the list, or the empty state.
        ListView {
            id: list

            objectName: "messageList"
            anchors.fill: parent
            verticalLayoutDirection: ListView.BottomToTop
            topMargin: vm.headerHeight + 8
            bottomMargin: vm.bottomHeight + 8
            model: vm.messages
            opacity: vm.opened ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 180 } }

            // Stands in for the message bubble: author, plain text and time.
            delegate: Item {
                required property string authorName
                required property string body
                required property string time

                width: ListView.view.width
                height: bubble.height + 4

                Rectangle {
                    id: bubble

                    x: 12
                    width: Math.min(parent.width * 0.7, bubbleText.implicitWidth + 24)
                    height: bubbleColumn.implicitHeight + 16
                    radius: 14
                    color: Theme.tokens.peerBubble

                    Column {
                        id: bubbleColumn

                        x: 12
                        y: 8
                        width: parent.width - 24

                        Text {
                            text: authorName
                            textFormat: Text.PlainText
                            font: Theme.ts(12, 600)
                            color: Theme.tokens.senderName
                        }
                        Text {
                            id: bubbleText

                            width: parent.width
                            wrapMode: Text.Wrap
                            text: body
                            textFormat: Text.PlainText
                            font: Theme.ts(14)
                            color: Theme.tokens.peerBubbleText
                        }
                        Text {
                            text: time
                            textFormat: Text.PlainText
                            font: Theme.ts(11)
                            color: "#9EA2A8"
                        }
                    }
                }
            }
        }
        EmptyState {
            objectName: "startConversation"
            anchors.fill: parent
            anchors.topMargin: vm.headerHeight
            anchors.bottomMargin: vm.bottomHeight
            visible: vm.opened && vm.hasRoom && vm.empty
            icon: "chat_bubble_outline"
            message: S.t("Start the conversation", "گفتگو را شروع کنید")
        }
        // The scroll-to-bottom control.
        GlassIconButton {
            objectName: "showDown"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 12
            anchors.bottomMargin: vm.bottomHeight + 12
            visible: list.count > 0 && !list.atYEnd
            icon: "keyboard_arrow_down"
            onClicked: list.positionViewAtBeginning()
        }

        // 4. The header stack, measured.
        Column {
            id: header

            width: parent.width
            onHeightChanged: vm.headerMeasured(height)
            Component.onCompleted: vm.headerMeasured(height)

            // Stands in for the chat header: back, the room's name and the room's lists.
            Rectangle {
                objectName: "chatHeader"
                width: parent.width
                height: 56
                color: Theme.tokens.background

                Row {
                    anchors.fill: parent
                    anchors.leftMargin: view.back ? 8 : 16
                    anchors.rightMargin: 8
                    spacing: 4

                    HeaderIcon {
                        objectName: "pageBack"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: view.back
                        icon: S.rtl ? "arrow_forward" : "arrow_back"
                        onPressed: back()

                        function back() { Nav.appBack() }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - actions.width - 60

                        Text {
                            objectName: "chatTitle"
                            width: parent.width
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: vm.title
                            font: Theme.ts(16, 700)
                            color: Theme.tokens.textHeading
                        }
                        StandIn {
                            width: parent.width
                            height: 16
                            compact: true
                            name: S.t("Chat header", "سربرگ گفتگو")
                        }
                    }
                    Row {
                        id: actions

                        anchors.verticalCenter: parent.verticalCenter

                        HeaderIcon {
                            objectName: "openPinned"
                            icon: "push_pin"
                            onPressed: view.openList("pinned")
                        }
                        HeaderIcon {
                            objectName: "openFiles"
                            icon: "folder"
                            onPressed: view.openList("files")
                        }
                        HeaderIcon {
                            objectName: "openMentions"
                            icon: "alternate_email"
                            onPressed: view.openList("mentions")
                        }
                        HeaderIcon {
                            objectName: "leaveRoom"
                            visible: vm.hasRoom && vm.type !== "saved" && vm.type !== "dm"
                            icon: "logout"
                            onPressed: view.askLeave()
                        }
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 0.5
                    color: Theme.tokens.divider
                }
            }
        }

        // 5. The bottom area, measured.
        Item {
            id: bottomArea

            anchors.bottom: parent.bottom
            width: parent.width
            height: bottomLoader.item ? bottomLoader.item.implicitHeight : 0
            onHeightChanged: if (height > 0) vm.bottomMeasured(height, true)

            Loader {
                id: bottomLoader

                width: parent.width
                anchors.bottom: parent.bottom
                sourceComponent: {
                    switch (vm.bottom) {
                    case "blocked":
                    case "botStopped":
                    case "adminsOnly":
                    case "secret":
                        return textBar
                    case "start":
                        return startCapsule
                    case "composer":
                        return composer
                    case "selection":
                        return selectionCapsule
                    case "mute":
                        return muteCapsule
                    }
                    return null
                }
            }
        }

        // 6. The drop target.
        DropArea {
            anchors.fill: parent
            enabled: vm.canPost
            keys: ["text/uri-list"]
            onEntered: view.dragging = true
            onExited: view.dragging = false
            onDropped: drop => {
                view.dragging = false
                vm.drop(drop.urls)
            }
        }
        DropOverlay {
            anchors.fill: parent
            visible: view.dragging
        }
    }

    // The side panel slot of the wide layout.
    Item {
        id: slot

        x: page.width
        width: view.sideShown ? 380 * view.sideT : 0
        height: parent.height
        clip: true
        visible: width > 0
        opacity: Math.max(0, Math.min(1, 0.6 * view.sideT + 0.4))

        Rectangle {
            width: 0.5
            height: parent.height
            color: Theme.tokens.divider
        }
        Loader {
            id: sideLoader

            x: 0.5
            width: 380 - 0.5
            height: parent.height
            // A new serial makes a new navigator: each opened panel starts afresh.
            property int serial: view.sideSerial
            onSerialChanged: { active = false; active = true }
            active: view.sideShown !== null
            sourceComponent: PaneNavigator {
                initialPage: view.sideShown
                initialProperties: view.sideProperties
                onClosed: view.closeSide()
            }
        }
    }

    // The bottom area's pieces.
    Component {
        id: textBar

        Rectangle {
            objectName: "bottomBar"
            implicitHeight: barRow.implicitHeight + (vm.bottom === "adminsOnly" ? 28 : 20)
            color: Theme.tokens.background

            Rectangle {
                width: parent.width
                height: 0.5
                color: Theme.tokens.divider
            }
            Row {
                id: barRow

                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Icon {
                    visible: vm.bottom === "secret"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "lock_clock"
                    size: 20
                    color: Theme.tokens.textSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - (button.visible ? button.width + 8 : 0) - (vm.bottom === "secret" ? 28 : 0)
                    horizontalAlignment: vm.bottom === "adminsOnly" ? Text.AlignHCenter : Text.AlignLeft
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font: Theme.ts(14)
                    color: Theme.tokens.textSecondary
                    text: {
                        switch (vm.bottom) {
                        case "blocked":
                            return S.t("You have blocked this user.", "این کاربر را مسدود کرده‌اید.")
                        case "botStopped":
                            return S.t("Bot stopped", "ربات متوقف شد")
                        case "secret":
                            return vm.secretText
                        }
                        return S.t("Only admins can write here", "فقط مدیران می‌توانند اینجا پیام بفرستند")
                    }
                }
                KitTextButton {
                    id: button

                    anchors.verticalCenter: parent.verticalCenter
                    visible: vm.bottom === "blocked" || vm.bottom === "botStopped"
                    text: vm.bottom === "blocked" ? S.t("Unblock", "رفع مسدودی")
                                                  : S.t("Restart bot", "راه‌اندازی دوباره‌ی ربات")
                    onClicked: vm.unblock()
                }
            }
        }
    }
    Component {
        id: startCapsule

        BottomCapsule {
            GlassPillButton {
                anchors.fill: parent
                label: S.t("Start", "شروع")
                onClicked: vm.start()
            }
        }
    }
    Component {
        id: muteCapsule

        BottomCapsule {
            StandIn {
                anchors.fill: parent
                compact: true
                centred: true
                name: S.t("Mute", "بی‌صدا")
            }
        }
    }
    Component {
        id: selectionBar

        // Stands in for the selection bar: the count, Cancel, Forward and Delete.
        Rectangle {
            implicitHeight: 52
            radius: 26
            color: Theme.tokens.card
            border.color: Theme.tokens.border

            Row {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 8

                HeaderIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "close"
                    onPressed: vm.clearSelection()
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 150
                    textFormat: Text.PlainText
                    text: S.count(vm.selectedCount)
                    font: Theme.ts(15, 600)
                    color: Theme.tokens.text
                }
                HeaderIcon {
                    objectName: "selection-forward"
                    anchors.verticalCenter: parent.verticalCenter
                    // A secret chat's messages cannot be forwarded.
                    visible: vm.type !== "secret"
                    icon: "forward"
                }
                HeaderIcon {
                    objectName: "selection-delete"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "delete"
                    onPressed: view.askDelete()
                }
            }
        }
    }
    Component {
        id: selectionCapsule

        BottomCapsule {
            Loader {
                anchors.fill: parent
                sourceComponent: selectionBar
            }
        }
    }
    Component {
        id: composer

        // Stands in for the composer: a plain field that sends its text as it is.
        Rectangle {
            implicitHeight: vm.selectedCount > 0 ? 64 : composerRow.implicitHeight + 16
            color: Theme.tokens.background

            Rectangle {
                width: parent.width
                height: 0.5
                color: Theme.tokens.divider
            }
            Row {
                id: composerRow

                visible: vm.selectedCount === 0
                x: 12
                y: 8
                width: parent.width - 24
                spacing: 8

                KitTextField {
                    id: field

                    objectName: "composerField"
                    width: parent.width - sendButton.width - 8
                    placeholderText: S.t("Message", "پیام")
                    onAccepted: sendButton.pressed()
                }
                HeaderIcon {
                    id: sendButton

                    anchors.verticalCenter: parent.verticalCenter
                    icon: "send"
                    onPressed: {
                        vm.send(field.text)
                        field.text = ""
                    }
                }
            }
            Loader {
                anchors.fill: parent
                anchors.margins: 6
                active: vm.selectedCount > 0
                sourceComponent: selectionBar
            }
        }
    }
}
