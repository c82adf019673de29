pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Text
import Quorel.Pickers
import Quorel.Features.Chat
import Quorel.Features.ChatPicker
import Quorel.Features.Composer
import Quorel.Features.Report
import Quorel.Features.Places
import Quorel.Features.Polls
import Quorel.Features.MiniApps

// The chat page of one room. Layers from back to front: the background, the message list (run
// under the header and the bottom area, inset by their measured heights) with its
// scroll-to-bottom control, the header stack, the bottom area, and the drop target. In the wide
// layout a side panel (lists, search, info pages) slides in beside it. What it opens through Nav
// (menus, sheets, dialogs, panels) closes when it goes.
Item {
    id: view

    objectName: "chatView"
    // Its menus, sheets, dialogs and panels go with it (the lock gate takes its place when the
    // chat locks again).
    NavScope.ownsOpened: true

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

    // What the side shows, by name, and the page a narrow window pushed for it: a chat made
    // again for the other layout (the window narrowed or widened) opens the same side.
    property string sideName: ""
    property var sideOpenedWith: ({})
    property var sidePanel: null

    function openSide(page, properties, name) {
        sideName = name || ""
        sideOpenedWith = properties || {}
        if (wide) {
            sideProperties = properties || {}
            side = page
            sideShown = page
            sideSerial += 1
        } else {
            const panel = Nav.pushPanel(view, page, { properties: properties || {} })
            sidePanel = panel
            panel.then(() => {
                if (view.sidePanel === panel)
                    view.sidePanel = null
            })
        }
    }
    function closeSide() { side = null }
    function openSearch(initial) {
        openSide(wide ? searchSide : searchPage, { room: roomId, initial: initial }, "search")
    }
    function openList(kind) {
        openSide(listPage, {
            roomId: view.roomId,
            kind: kind,
            title: vm.listTitle(kind),
            emptyText: vm.listEmptyText(kind),
            opens: true
        }, "list")
    }
    function reopenSide(name, properties) {
        switch (name) {
        case "search":
            openSearch(properties.initial || "")
            break
        case "list":
            openSide(listPage, properties, name)
            break
        default: {
            const page = chatHeader.sidePage(name)
            if (page)
                openSide(page, properties, name)
        }
        }
    }
    function takeKeptSide() {
        if (side || sidePanel)
            return
        const kept = ChatSides.take(roomId)
        if (kept.name)
            reopenSide(kept.name, kept.properties)
    }
    // A side kept by the chat view this one replaces is taken on a later turn: the window's
    // width has reached every binding by then, so the side opens the way of this layout.
    Timer {
        id: takeLater

        interval: 0
        running: true
        onTriggered: view.takeKeptSide()
    }
    Component.onDestruction: {
        if (side && sideName !== "") {
            ChatSides.keep(roomId, sideName, sideOpenedWith)
        } else if (sidePanel && !sidePanel.finished) {
            // The panel's page is this view's: it goes with it, and comes back in the next one.
            const panel = sidePanel
            if (sideName !== "")
                ChatSides.keep(roomId, sideName, sideOpenedWith)
            panel.dismiss()
        }
        // The connection pill no longer stands below a header that is gone.
        if (Nav.topBarsBottom === view.headerBottom(header.height, view.y))
            Nav.topBarsBottom = 0
    }
    Connections {
        target: ChatSides

        function onKept(room) {
            if (room === view.roomId)
                takeLater.restart()
        }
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

    // The menu of one message at `at` (window coordinates), beside the message (`box`) where
    // there is room: the quick reactions over the entries that fit it. What the model does not
    // carry out itself comes back here.
    function showMessageActions(seq, at, box) {
        const actions = vm.actions
        const entries = actions ? actions.entries(seq) : []
        if (entries.length === 0)
            return
        Nav.showActions(view, entries, { at: at, keepClear: box, header: menuExtras.header }).then(id => {
            if (id === undefined || !vm || !vm.actions)
                return
            switch (vm.actions.choose(seq, id, vm.selectedText)) {
            case "react":
                Pickers.pickEmoji(view, at).then(emoji => {
                    if (emoji && vm && vm.actions)
                        vm.actions.react(seq, emoji)
                })
                break
            case "delete":
                Nav.confirm(view, S.t("Delete this message?", "این پیام حذف شود؟"), {
                    confirmText: S.t("Delete", "حذف"),
                    danger: true
                }).then(yes => {
                    if (yes && vm && vm.actions)
                        vm.actions.remove(seq)
                })
                break
            case "reactions":
                Nav.showSheet(view, Qt.resolvedUrl("ReactionsSheet.qml"),
                              { properties: { roomId: view.roomId, seq: seq } })
                break
            case "report":
                Report.showReport(view, view.roomId, S.t("Report message", "گزارش پیام"),
                                  vm.actions.authorOf(seq), seq)
                break
            case "reply":
                vm.replyTo(seq)
                break
            case "edit":
                // The composer edits it; an edit drops the reply target.
                vm.edit(seq)
                break
            case "select":
                vm.toggleSelect(seq)
                break
            }
        })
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

    // The chat's bot tabs: the tab shown (the one the chat was left on in this window) and the
    // pages opened so far. The tabs are asked for once the first frame is out.
    readonly property RoomTabsModel roomTabs: RoomTabsModel {
        roomId: view.roomId
    }
    Timer {
        interval: 0
        running: true
        onTriggered: view.roomTabs.refresh()
    }

    // The message menu's header; the sheets it opens are files the navigator makes.
    MessageMenuExtras {
        id: menuExtras
    }
    Connections {
        target: vm.actions
        function onViewersReady(seq, viewers) {
            Nav.showSheet(view, Qt.resolvedUrl("ViewersSheet.qml"), { properties: { viewers: viewers } })
        }
    }

    // Opening an entry jumps to the message once the message window arrives.
    // The bubbles' width limit follows the window.
    Binding {
        target: vm.window ? vm.window.model : null
        property: "windowWidth"
        value: Nav.windowWidth
    }
    // Where the header stack (the header, the banners, the pinned bar) ends in the window,
    // while the chat shows: the connection pill stands below it. The arguments are what the
    // answer depends on.
    function headerBottom(headerHeight, pageY) {
        return header.mapToItem(null, 0, headerHeight).y
    }
    Binding {
        target: Nav
        property: "topBarsBottom"
        value: view.headerBottom(header.height, view.y)
        when: view.visible
        restoreMode: Binding.RestoreValue
    }
    Component {
        id: listPage

        MessageListPage {}
    }

    // A hashtag tapped in a message of this chat searches the chat for it.
    HashtagTap {
        id: page

        onTag: tag => view.openSearch("#" + tag)

        // Right to left, the panel stands on the left of the chat.
        x: view.LayoutMirroring.enabled ? slot.width : 0
        width: parent.width - slot.width
        height: parent.height

        // 1. The background.
        Wallpaper {
            id: wallpaper

            anchors.fill: parent
            name: "none"
        }

        // 2. The message area: the list (one text selection over it in the wide layout), or
        // the empty state.
        SelectionArea {
            id: selection

            anchors.fill: parent
            model: vm.messages
            keyRole: "arrivalId"
            reversed: true
            flickable: list
            color: Theme.tokens.selection
            active: view.wide
            onSelectedTextChanged: vm.selectedText = selectedText

            ListView {
                id: list

                // The offset from the newest end (0 at the bottom) and what is left toward older
                // messages beyond the viewport.
                readonly property real endY: originY + contentHeight + bottomMargin - height
                readonly property real offset: Math.max(0, endY - contentY)
                property bool placed: false

                // An empty list has nothing to scroll: it reports nothing (its layout moves it).
                function report() {
                    if (vm.window && count > 0) {
                        vm.window.onScroll(offset, contentY - (originY - topMargin))
                        vm.window.showing(newestShown())
                    }
                }
                // The row at the newest end of what shows above the bottom area (a few pixels
                // up where the point falls between rows).
                function newestShown() {
                    const y = contentY + height - bottomMargin - 2
                    for (let up = 0; up < 160; up += 8) {
                        const row = indexAt(width / 2, y - up)
                        if (row >= 0)
                            return row
                    }
                    return -1
                }
                // The first unread message at the top of what shows, under the header (the list
                // is reversed: its end is the top; the header's inset is kept clear).
                function placeAtTop(row) {
                    holding.stop()
                    slide.toEnd = false
                    slide.stop()
                    positionViewAtIndex(row, ListView.End)
                    contentY = Math.max(originY - topMargin, contentY - topMargin)
                }
                // Where the room's chat was left, once its rows are there. Rows not built yet
                // count at an estimated height, so the place is kept while the rows around it
                // settle (and the next ones arrive), until the user moves the list.
                function place() {
                    if (placed || count === 0 || !vm.window)
                        return
                    placed = true
                    if (vm.window.initialOffset > 0) {
                        holding.start()
                        hold()
                    }
                }
                function hold() {
                    if (holding.running && !moving && vm.window)
                        contentY = Math.max(originY - topMargin, endY - vm.window.initialOffset)
                }
                function toBottom() {
                    holding.stop()
                    slide.toEnd = false
                    slide.stop()
                    slide.duration = 250
                    slide.from = contentY
                    slide.to = endY
                    slide.toEnd = true
                    slide.start()
                }
                // Brings a row into view, centred. The rows between are built lazily and their
                // heights are estimates until then, so the list goes there at once.
                function reveal(row) {
                    holding.stop()
                    slide.toEnd = false
                    slide.stop()
                    positionViewAtIndex(row, ListView.Center)
                }

                objectName: "messageList"
                anchors.fill: parent
                // A secret chat's introduction takes the list's place.
                visible: !vm.secretIntro
                verticalLayoutDirection: ListView.BottomToTop
                topMargin: vm.headerHeight + 8
                bottomMargin: vm.bottomHeight + 8
                model: vm.messages
                opacity: count > 0 || (vm.window && vm.window.loaded) ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }
                // Reported once the list has laid out what the change brought.
                onContentYChanged: reporting.restart()
                onCountChanged: placing.restart()
                onContentHeightChanged: hold()
                onOriginYChanged: hold()
                onMovingChanged: if (moving) holding.stop()

                Timer {
                    id: reporting

                    interval: 0
                    onTriggered: list.report()
                }
                Timer {
                    id: holding

                    interval: 600
                }
                Timer {
                    id: placing

                    interval: 0
                    onTriggered: list.place()
                }

                NumberAnimation {
                    id: slide

                    // Going to the newest message: the rows built on the way have their real
                    // heights by now, so the end it aimed at may have moved.
                    property bool toEnd: false

                    target: list
                    property: "contentY"
                    easing.type: Easing.OutCubic
                    onStopped: {
                        if (toEnd)
                            list.contentY = list.endY
                        toEnd = false
                    }
                }
                Connections {
                    target: vm.window
                    function onReveal(row) { list.reveal(row) }
                    function onPlaceAtTop(row) { list.placeAtTop(row) }
                    function onReadingStarted() { reporting.restart() }
                }

                delegate: Vanish {
                    id: row

                    required property string arrivalId
                    required property bool loader
                    required property var seq
                    required property string kind
                    required property string authorName
                    required property double authorId
                    required property string body
                    required property string meta
                    required property date createdAt
                    required property var editedAt
                    required property var pinnedAt
                    required property int state
                    required property bool starred
                    required property bool deleted
                    required property int comments
                    required property double parentSeq
                    required property bool mine
                    required property bool read
                    required property bool firstInGroup
                    required property var bubble
                    required property bool newDay
                    required property string dayLabel
                    required property bool unreadMark
                    required property bool arriving
                    required property bool vanishing
                    required property bool highlighted
                    required property bool selected
                    required property bool selecting

                    width: ListView.view.width
                    running: vanishing
                    SelectionArea.key: arrivalId
                    onDone: vm.window.model.vanishDone(seq)

                    // The loader above the oldest message (made only on its row).
                    BubbleSection {
                        when: row.loader

                        Item {
                            width: row.width
                            height: 44

                            BusyIndicator {
                                anchors.centerIn: parent
                                width: 20
                                height: 20
                                running: true
                            }
                        }
                    }
                    Arrive {
                        visible: !row.loader
                        width: row.width
                        height: row.loader ? 0 : implicitHeight
                        animate: row.arriving

                        Column {
                            width: row.width

                            BubbleSection {
                                when: !row.vanishing && (row.newDay || row.unreadMark)

                                MessageSeparator {
                                    SelectionArea.excluded: true
                                    width: row.width
                                    label: row.newDay ? row.dayLabel : ""
                                    unread: row.unreadMark
                                }
                            }
                            MessageBubble {
                                objectName: "messageRow"
                                width: parent.width
                                bubble: row.bubble
                                message: row
                                roomId: view.roomId
                                mine: row.mine
                                firstInGroup: row.firstInGroup
                                read: row.read
                                selecting: row.selecting
                                selected: row.selected
                                highlighted: row.highlighted
                                // The answered message while the window holds it (a deleted
                                // one says so), else {}.
                                parentMessage: row.parentSeq > 0
                                               ? vm.window.model.messageAt(row.parentSeq) : ({})
                                roomType: vm.roomType
                                commentsEnabled: vm.commentsEnabled
                                compact: vm.compact
                                wide: view.wide
                                widthLimit: vm.window ? vm.window.model.widthLimit : 640
                                myUsername: vm.myUsername
                                actions: vm.bubbleActions
                                enabled: !row.vanishing
                                quickReacts: vm.quickReaction && row.kind === "text"
                                replies: vm.canReply && row.kind !== "system"
                                hasActions: !row.deleted && row.seq > 0 && vm.hasRoom
                                opensParent: row.parentSeq > 0
                                selects: row.kind === "text" && row.seq > 0
                                tapsAuthor: row.authorId > 0
                                onQuickReact: {
                                    selection.clear()
                                    vm.quickReact(row.seq)
                                }
                                onReply: vm.replyTo(row.seq)
                                onOpenActions: (x, y) => view.showMessageActions(row.seq, mapToItem(null, x, y),
                                                                                 mapToItem(null, messageRect()))
                                onRetry: vm.retry(row.seq)
                                onOpenParent: vm.window.jump(row.parentSeq)
                                onToggleSelect: if (selects) vm.toggleSelect(row.seq)
                                onAuthorTap: {
                                    const path = vm.authorPath(row.authorId)
                                    if (path !== "")
                                        Nav.appGo(path)
                                }
                                onReact: emoji => vm.react(row.seq, emoji)
                                onOpenComments: vm.openComments(row.seq, row.comments)
                            }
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
        // A bot's empty chat: what the bot tells about itself, centred.
        BotIntroModel {
            id: botIntro

            botId: botAids.botId
        }
        Item {
            anchors.fill: parent
            anchors.topMargin: vm.headerHeight
            anchors.bottomMargin: vm.bottomHeight
            visible: vm.botEmpty && botIntro.shown

            BotIntroCard {
                anchors.centerIn: parent
                available: parent.width - 48
                bio: botIntro.bio
                picture: botIntro.picture
                backdrop: wallpaper
            }
        }
        // A secret chat with nothing but system messages: its introduction, centred between
        // the header and the bottom area.
        Item {
            anchors.fill: parent
            anchors.topMargin: vm.headerHeight
            anchors.bottomMargin: vm.bottomHeight
            visible: vm.secretIntro

            SecretIntro {
                anchors.centerIn: parent
                available: parent.width - 32
                name: vm.title
                backdrop: wallpaper
            }
        }
        // The scroll-to-bottom control, at the end side above the bottom area.
        ScrollDownButton {
            objectName: "showDown"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 14
            anchors.bottomMargin: vm.bottomHeight + 14
            visible: !!vm.window && vm.window.showDown
            unread: vm.unread
            onClicked: list.toBottom()
        }

        // The opened tabs' pages, over the chat (the bottom area included) and under the header
        // stack; nothing of it shows or takes input while the messages show.
        Repeater {
            model: view.roomTabs.hasSessions ? 1 : 0

            RoomTabsHost {
                width: parent ? parent.width : 0
                height: parent ? parent.height : 0
                z: 2
                tabs: view.roomTabs
                pagesTop: header.height
            }
        }
        // The shade behind the header bar: messages scrolling under it fade out.
        HeaderShade {
            width: parent.width
            height: chatHeader.y + chatHeader.height
        }
        // 4. The header stack, measured.
        Column {
            id: header

            width: parent.width
            z: 3
            onHeightChanged: vm.headerMeasured(height)
            Component.onCompleted: vm.headerMeasured(height)

            ChatHeader {
                id: chatHeader

                width: parent.width
                roomId: view.roomId
                showBack: view.back
                backdrop: selection
                onSearch: view.openSearch("")
                onOpenList: kind => view.openList(kind)
                onOpenSide: (page, properties, name) => view.openSide(page, properties, name)
                onLeave: view.askLeave()

                // The in-chat search: in the side panel with its own close button, or as a
                // page on a narrow window, which closes before the list jumps.
                Component {
                    id: searchSide

                    SearchPanel {
                        onOpen: seq => { if (vm.window) vm.window.jump(seq) }
                        onClose: view.closeSide()
                    }
                }
                Component {
                    id: searchPage

                    SearchPanel {
                        id: searchPagePanel

                        onOpen: seq => {
                            Nav.close(searchPagePanel)
                            if (vm.window)
                                vm.window.jump(seq)
                        }
                    }
                }
            }
            // The bot tabs of the chat, while it has a visible one.
            Repeater {
                model: view.roomTabs.count > 0 ? 1 : 0

                RoomTabStrip {
                    width: header.width
                    tabs: view.roomTabs
                    backdrop: list
                }
            }
            // The window's running room call, under the header on a narrow window (the wide
            // home screen shows it above the panes).
            Loader {
                objectName: "chatInCallBar"
                width: parent.width
                active: !view.wide
                source: "qrc:/Quorel/Features/Calls/InCallBar.qml"
            }
            ActiveCallBanner {
                width: parent.width
                roomId: view.roomId
            }
            // The room's sharing with other organisations, in direct chats, groups and channels.
            Repeater {
                model: vm.type === "dm" || vm.type === "group" || vm.type === "channel" ? 1 : 0

                FederationBanner {
                    width: header.width
                    roomId: view.roomId
                }
            }
            ChannelHint {
                width: parent.width
                roomId: view.roomId
                backdrop: list
                tabShown: view.roomTabs.tabShown
            }
            PinnedBanner {
                width: parent.width
                roomId: view.roomId
                window: vm.window
                backdrop: list
                tabShown: view.roomTabs.tabShown
            }
        }

        // 5. The bottom area, measured: the piece its kind asks for.
        Item {
            id: bottomArea

            readonly property string kind: vm.bottom
            readonly property Item shown: kind === "start" ? startCapsule
                : kind === "composer" ? underSelection
                : kind === "selection" ? selectionCapsule
                : kind === "mute" ? muteCapsule
                : kind === "none" ? null
                : textBar

            anchors.bottom: parent.bottom
            width: parent.width
            height: shown ? shown.implicitHeight : 0
            onHeightChanged: if (height > 0) vm.bottomMeasured(height, true)

            // Blocked, bot stopped, secret chat and admins-only: a text and maybe a button.
            Rectangle {
                id: textBar

                objectName: "bottomBar"
                visible: bottomArea.shown === textBar
                anchors.bottom: parent.bottom
                width: parent.width
                implicitHeight: barRow.implicitHeight + (bottomArea.kind === "adminsOnly" ? 28 : 20)
                height: implicitHeight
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
                        id: lockIcon

                        visible: bottomArea.kind === "secret"
                        anchors.verticalCenter: parent.verticalCenter
                        name: "lock_clock"
                        size: 20
                        color: "#FF34C759"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - (barButton.visible ? barButton.width + 8 : 0)
                               - (lockIcon.visible ? 28 : 0)
                        horizontalAlignment: bottomArea.kind === "adminsOnly" ? Text.AlignHCenter : Text.AlignLeft
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        font: Theme.ts(14)
                        color: Theme.tokens.textSecondary
                        text: {
                            switch (bottomArea.kind) {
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
                        id: barButton

                        anchors.verticalCenter: parent.verticalCenter
                        visible: bottomArea.kind === "blocked" || bottomArea.kind === "botStopped"
                        text: bottomArea.kind === "blocked" ? S.t("Unblock", "رفع مسدودی")
                                                            : S.t("Restart bot", "راه‌اندازی دوباره‌ی ربات")
                        onClicked: vm.unblock()
                    }
                }
            }
            BottomCapsule {
                id: startCapsule

                visible: bottomArea.shown === startCapsule
                anchors.bottom: parent.bottom
                width: parent.width

                GlassPillButton {
                    anchors.fill: parent
                    label: S.t("Start", "شروع")
                    onClicked: vm.start()
                }
            }
            BottomCapsule {
                id: muteCapsule

                visible: bottomArea.shown === muteCapsule
                anchors.bottom: parent.bottom
                width: parent.width

                MuteButton {
                    anchors.centerIn: parent
                    roomId: view.roomId
                }
            }
            BottomCapsule {
                id: selectionCapsule

                visible: bottomArea.shown === selectionCapsule
                anchors.bottom: parent.bottom
                width: parent.width

                Item {
                    id: capsuleSlot

                    anchors.fill: parent
                }
            }
            // The composer, covered by the selection bar while messages are selected.
            UnderSelection {
                id: underSelection

                visible: bottomArea.shown === underSelection
                anchors.bottom: parent.bottom
                width: parent.width
                height: implicitHeight
                selecting: vm.selectedCount > 0
                composer: composer
                windowWidth: Nav.windowWidth
            }
            // The composer and the page's bot aids. An edit starting or ending makes a fresh
            // composer (the repeater's one key); a reply keeps it.
            Item {
                id: composer

                readonly property int key: vm.editSeq
                property Composer current: null

                anchors.bottom: parent.bottom
                width: parent.width
                implicitHeight: current ? current.implicitHeight : 0
                height: implicitHeight

                // A bot's keyboard and commands, and inline bots, for this room's field.
                ComposerAidsModel {
                    id: botAids

                    roomId: view.roomId
                    text: composer.current ? composer.current.text : ""
                    editing: vm.editSeq > 0
                }
                Repeater {
                    model: [composer.key]

                    Composer {
                        id: composerItem

                        width: composer.width
                        anchors.bottom: parent ? parent.bottom : undefined
                        roomId: view.roomId
                        roomType: vm.type
                        draft: vm.draft
                        botName: vm.title
                        replySeq: vm.replySeq
                        replyAuthor: vm.replyAuthor
                        replyBody: vm.replyBody
                        editingSeq: vm.editSeq
                        editingBody: vm.editBody
                        editingAttachments: vm.editAttachments
                        aids: botAids
                        backdrop: list
                        moreGroups: composerMenu.groups
                        onSent: vm.clearEdit()
                        onCancel: vm.clearEdit()
                        onPollAsked: Polls.showCreatePoll(view, vm.roomId)
                        onLocationAsked: parentSeq => Places.shareLocation(vm.roomId, parentSeq)
                        Component.onCompleted: composer.current = composerItem
                        Component.onDestruction: if (composer.current === composerItem) composer.current = null

                        // The preview of the first address being written (none while editing
                        // and in secret chats).
                        ComposerLinkModel {
                            id: composerLinks

                            text: composerItem.editing || composerItem.model.secret ? "" : composerItem.text
                        }
                        linkSlot: ComposerLinkBar {
                            width: parent ? parent.width : 0
                            visible: composerLinks.shown
                            height: visible ? implicitHeight : 0
                            url: composerLinks.url
                            preview: composerLinks.preview
                            loading: composerLinks.loading
                            onRemove: {
                                composerItem.model.dismissedLink = composerLinks.url
                                composerLinks.remove()
                            }
                        }
                        ComposerMenu {
                            id: composerMenu

                            field: composerItem.field
                        }
                    }
                }
            }
            // The selection bar on its glass: over the composer, or alone in its capsule.
            Glass {
                parent: bottomArea.kind === "selection" ? capsuleSlot : underSelection.barSlot
                visible: vm.selectedCount > 0
                anchors.fill: parent
                radius: 26
                backdrop: list

                SelectionBar {
                    anchors.fill: parent
                    count: vm.selectedCount
                    forwards: ChatBarRules.forwards(vm.type)
                    onCancel: vm.clearSelection()
                    onForward: Forwarding.forward(vm.roomId, vm.forwardSeqs()).then(sent => {
                        if (sent)
                            vm.forwarded()
                    })
                    onRemove: view.askDelete()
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
                // Taken as a copy: the source learns the drop was accepted.
                drop.accept(Qt.CopyAction)
                vm.drop(drop.urls, view)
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

        x: view.LayoutMirroring.enabled ? 0 : page.width
        width: view.sideShown ? 380 * view.sideT : 0
        height: parent.height
        clip: true
        visible: width > 0
        opacity: Math.max(0, Math.min(1, 0.6 * view.sideT + 0.4))

        // The separator on the panel's start side.
        Rectangle {
            x: view.LayoutMirroring.enabled ? 379.5 : 0
            width: 0.5
            height: parent.height
            color: Theme.tokens.divider
        }
        Loader {
            id: sideLoader

            x: view.LayoutMirroring.enabled ? 0 : 0.5
            width: 380 - 0.5
            height: parent.height
        }
        // A new serial makes a new navigator: each opened panel starts afresh.
        Connections {
            target: view
            function onSideSerialChanged() {
                sideLoader.setSource("qrc:/Quorel/Kit/PaneNavigator.qml", {
                    initialPage: view.sideShown,
                    initialProperties: view.sideProperties
                })
            }
            function onSideShownChanged() {
                if (!view.sideShown)
                    sideLoader.source = ""
            }
        }
        Connections {
            target: sideLoader.item
            ignoreUnknownSignals: true
            function onClosed() { view.closeSide() }
        }
    }
}
