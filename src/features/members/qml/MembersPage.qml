pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Members
import Quorel.Features.Newchat

// The members of one room: the bar (with "Add members" for the owner and admins), the search
// by name and one row per member in the server's order. A click on a row opens the actions on
// that member where the pointer went down.
//
//   MembersPage { roomId: 7 }     // in the chat's side panel, or pushed as a page
Rectangle {
    id: page

    property double roomId: 0
    readonly property alias members: vm

    objectName: "membersPage"
    implicitWidth: 380
    implicitHeight: 620
    color: Theme.tokens.background

    MembersModel {
        id: vm

        roomId: page.roomId
    }

    function add() {
        NewChat.pickUsers(page, { exclude: vm.memberIds }).then(chosen => {
            if (chosen)
                vm.addChosen(chosen)
        })
    }
    /// The actions on one member at `at` (window coordinates); nothing for the user's own row.
    function openMenu(userId, at) {
        const entries = vm.menuFor(userId)
        if (entries.length === 0)
            return
        Nav.showActions(page, entries, { at: at }).then(id => {
            if (id !== undefined)
                vm.choose(userId, id)
        })
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Members", "اعضا")
        close: true
        onBack: Nav.closePane(page) || Nav.pop(page)
        actions: [
            HeaderIcon {
                objectName: "addMembers"
                visible: vm.manager
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                icon: "person_add"
                tooltip: S.t("Add members", "افزودن عضو")
                onPressed: page.add()
            }
        ]
    }
    SearchBox {
        id: search

        objectName: "membersSearch"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        onChanged: text => vm.search = text
    }
    BusyIndicator {
        objectName: "membersLoading"
        anchors.centerIn: list
        visible: vm.loading
        running: visible
    }
    ListView {
        id: list

        objectName: "membersList"
        anchors.top: search.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 0
        model: vm.rows

        // The row under the pointer: its index, or -1; the user's own row takes nothing.
        property int hovered: -1
        property bool pressing: false

        function rowAt(x: real, y: real): int {
            const i = indexAt(x + contentX, y + contentY)
            const item = i >= 0 ? itemAtIndex(i) as MemberRow : null
            return item && !item.self ? i : -1
        }

        delegate: MemberRow {
            width: ListView.view.width
            last: index === list.count - 1
        }

        // One mark and one pair of handlers serve every row (a list of 500 opens at once).
        Rectangle {
            z: -1
            y: list.hovered * 64
            width: list.width
            height: 64
            visible: list.hovered >= 0
            color: Theme.tokens.text
            opacity: list.pressing ? 0.08 : 0.04
        }
        HoverHandler {
            cursorShape: list.hovered >= 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
            onPointChanged: list.hovered = hovered ? list.rowAt(point.position.x, point.position.y) : -1
            onHoveredChanged: if (!hovered) list.hovered = -1
        }
        // A primary click opens the actions where the pointer went down, a secondary one where
        // it clicked.
        TapHandler {
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onPressedChanged: list.pressing = pressed
            onTapped: (eventPoint, button) => {
                const at = button === Qt.RightButton ? eventPoint.position : eventPoint.pressPosition
                const i = list.rowAt(at.x, at.y)
                const item = i >= 0 ? list.itemAtIndex(i) as MemberRow : null
                if (item)
                    page.openMenu(item.userId, list.mapToItem(null, at.x, at.y))
            }
        }
    }
}
