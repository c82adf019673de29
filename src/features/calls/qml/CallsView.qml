pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Kit
import Quorel.Features.Calls

// The call history in place of the rooms of the chats list: the search and "New call" ahead of
// one row per call, newest as the server orders them. Pulling the list down past 70 pixels
// reads the history again.
//
//   CallsView { anchors.fill: parent; topInset: 102; bottomInset: 0 }
Item {
    id: view

    /// The room kept free at the top (under the list's header) and at the bottom.
    property real topInset: 0
    property real bottomInset: 0
    readonly property alias calls: vm

    objectName: "callsView"

    CallsModel {
        id: vm

        onRefreshed: list.refreshing = false
    }

    // The new-call flow: the sheet, then the direct chat or a new group, then the call screen.
    function newCall() {
        Nav.showSheet(view, Qt.resolvedUrl("PickPeople.qml"), {
            properties: { candidates: vm.candidates() }
        }).then(answer => {
            if (answer)
                vm.startNewCall(answer)
        })
    }

    ListView {
        id: list

        property bool refreshing: false

        objectName: "callsList"
        anchors.fill: parent
        topMargin: view.topInset
        bottomMargin: view.bottomInset + 70
        model: vm.rows
        boundsBehavior: Flickable.DragAndOvershootBounds

        // The search, "New call" and what stands in for rows. Made from its own file: Qt 6.4
        // warns about a header written inside a file of bound components.
        header: Qt.createComponent("CallsHeader.qml")
        onHeaderItemChanged: {
            if (!headerItem)
                return
            headerItem.calls = vm
            headerItem.newCallAsked.connect(view.newCall)
            toTopLater.restart()
        }

        Timer {
            id: toTopLater

            interval: 0
            onTriggered: list.contentY = list.originY - list.topMargin
        }

        delegate: CallRow {
            width: ListView.view.width
            onOpenAsked: vm.open(roomId)
            onCallAsked: vm.call(roomId, video)
        }

        onDragEnded: {
            if (!refreshing && contentY < -topMargin - 70) {
                refreshing = true
                vm.load()
            }
        }
    }
    BusyIndicator {
        objectName: "callsRefreshing"
        anchors.horizontalCenter: parent.horizontalCenter
        y: view.topInset + 4
        visible: list.refreshing
        running: visible
    }
}
