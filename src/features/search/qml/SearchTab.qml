pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Search

// The search screen of the chats list, shown in place of its rows while search is open: a bar
// with Back and the search field, the chips of the kinds, a thin progress line while a search
// runs, and the body (the introductory hint, the result sections, or "Nothing found").
// Escape, pressed anywhere in it, closes it.
FocusScope {
    id: tab

    /// Room kept free under the list (the bottom safe area).
    property real bottomInset: 0
    /// The chats list's look, for the rows of stored rooms.
    property bool wide: false
    property bool condensed: false
    property bool showAvatars: true
    readonly property alias model: search

    objectName: "searchTab"
    focus: true
    // Escape is the window's shortcut (it closes the top route): inside the screen it is the
    // screen's own.
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
    Keys.onEscapePressed: search.close()

    SearchTabModel {
        id: search
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.tokens.background
    }

    // 1. Back and the field.
    Item {
        id: bar

        width: parent.width
        height: 56

        HeaderIcon {
            id: back

            objectName: "search-close"
            anchors.left: parent.left
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            icon: "arrow_back"
            tooltip: S.t("Back", "بازگشت")
            onPressed: search.close()
        }
        Glass {
            id: fieldSurface

            objectName: "search-field"
            anchors.left: back.right
            anchors.leftMargin: 4
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            height: 40
            radius: 20
            shadow: false

            Icon {
                id: glass

                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                variant: "round"
                size: 20
                color: Theme.tokens.textHint
            }
            TextField {
                id: field

                objectName: "searchInput"
                anchors.left: glass.right
                anchors.leftMargin: 8
                anchors.right: clear.visible ? clear.left : parent.right
                anchors.rightMargin: clear.visible ? 0 : 12
                anchors.verticalCenter: parent.verticalCenter
                padding: 0
                focus: true
                placeholderText: S.t("Search", "جستجو")
                placeholderTextColor: Theme.tokens.textHint
                font: Theme.ts(15)
                color: Theme.tokens.text
                selectionColor: Theme.tokens.selection
                verticalAlignment: TextInput.AlignVCenter
                horizontalAlignment: TextInput.AlignLeft
                inputMethodHints: Qt.ImhNoAutoUppercase
                background: null
                onTextEdited: search.typed(field.text)

                TextMenuArea {
                    anchors.fill: parent
                    field: field
                }
            }
            HeaderIcon {
                id: clear

                objectName: "search-clear"
                anchors.right: parent.right
                anchors.rightMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                visible: search.clearable
                enabled: search.clearable
                icon: "close"
                tooltip: S.t("Clear", "پاک کردن")
                onPressed: {
                    field.clear()
                    search.typed("")
                    field.forceActiveFocus()
                }
            }
        }
    }

    // 2. The kinds.
    ListView {
        id: chips

        objectName: "searchChips"
        anchors.top: bar.bottom
        width: parent.width
        height: 44
        orientation: ListView.Horizontal
        spacing: 8
        leftMargin: 12
        rightMargin: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: search.chips

        delegate: TabChip {
            required property var modelData

            objectName: "chip:" + modelData.id
            y: (chips.height - height) / 2
            label: modelData.label
            selected: modelData.selected
            onTapped: search.selectKind(modelData.id)
        }
    }

    // 3. A search under way: a thin running line (kept in place when idle).
    Item {
        id: progress

        objectName: "searchProgress"
        anchors.top: chips.bottom
        width: parent.width
        height: 1.5
        clip: true
        opacity: search.searching ? 1 : 0

        Rectangle {
            anchors.fill: parent
            color: Theme.tokens.accent
            opacity: 0.2
        }
        Rectangle {
            id: runner

            width: parent.width * 0.35
            height: parent.height
            color: Theme.tokens.accent

            NumberAnimation on x {
                running: search.searching
                loops: Animation.Infinite
                from: -runner.width
                to: progress.width
                duration: 1100
                easing.type: Easing.InOutQuad
            }
        }
    }

    // 4. The body.
    Item {
        id: body

        anchors.top: progress.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        SearchHint {
            objectName: "searchIntro"
            width: parent.width
            visible: search.body === "hint"
            text: S.t("Search your chats and messages, and find public channels, groups and bots (for example @quorel).",
                      "گفتگوها و پیام‌هایتان را جستجو کنید و کانال‌ها، گروه‌ها و ربات‌های عمومی را پیدا کنید (مثلاً \u200e@quorel).")
        }
        SearchHint {
            objectName: "searchNothing"
            width: parent.width
            visible: search.body === "nothing"
            text: S.t("Nothing found", "چیزی پیدا نشد")
        }
        ListView {
            id: results

            objectName: "searchResults"
            anchors.fill: parent
            visible: search.body === "results"
            clip: true
            bottomMargin: tab.bottomInset + 12
            boundsBehavior: Flickable.StopAtBounds
            model: search.rows

            delegate: SearchRow {
                wide: tab.wide
                condensed: tab.condensed
                showAvatars: tab.showAvatars
                onActivated: index => search.activate(index)
                onActionPressed: index => search.act(index)
                onShowAllPressed: section => search.selectKind(section)
            }
        }
    }

    Component.onCompleted: field.forceActiveFocus()
}
