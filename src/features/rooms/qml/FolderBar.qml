pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Rooms

// The bar of folder chips above the chats list (46 high), scrolling sideways: one chip per
// folder with its count of unread rooms, then the "add" button. The highlighted chip is kept in
// view.
ListView {
    id: bar

    /// Maps of id, name, count and builtIn (RoomsModel.folders).
    property var folders: []
    /// The highlighted folder's id (always one of the entries).
    property string current: "all"

    signal chosen(string id)
    signal editAsked(string id)
    signal addAsked

    implicitHeight: 46
    orientation: ListView.Horizontal
    leftMargin: 8
    rightMargin: 8
    spacing: 4
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: folders
    highlightFollowsCurrentItem: false
    currentIndex: {
        for (let i = 0; i < folders.length; ++i)
            if (folders[i].id === current)
                return i
        return 0
    }
    onCurrentIndexChanged: centre(true)
    Component.onCompleted: centre(false)

    function centre(animated) {
        if (currentIndex < 0 || count === 0)
            return
        // Chips that fit stay where the list puts them (the start side in either direction).
        if (contentWidth + leftMargin + rightMargin <= width) {
            scroller.stop()
            positionViewAtBeginning()
            return
        }
        const item = itemAtIndex(currentIndex)
        if (!item) {
            positionViewAtIndex(currentIndex, ListView.Center)
            return
        }
        const target = Math.max(originX - leftMargin,
                                Math.min(item.x + item.width / 2 - width / 2,
                                         originX + contentWidth + rightMargin - width))
        if (animated) {
            scroller.to = target
            scroller.restart()
        } else {
            contentX = target
        }
    }

    NumberAnimation {
        id: scroller

        target: bar
        property: "contentX"
        duration: 250
        easing.type: Easing.OutCubic
    }

    // A chip draws its name and count as one item (FolderChip).
    delegate: FolderChip {
        id: chip

        current: bar.current
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        Accessible.role: Accessible.Button
        Accessible.name: chip.name
        Accessible.checkable: true
        Accessible.checked: chip.highlighted
        onTapped: bar.chosen(chip.folderId)
        onHeld: {
            if (!chip.builtIn && !Nav.isWide)
                bar.editAsked(chip.folderId)
        }
        onSecondaryTapped: {
            if (!chip.builtIn)
                bar.editAsked(chip.folderId)
        }
    }

    // The "add" button after the chips. Made from its own file: Qt 6.4 warns about a footer
    // written inside a file of bound components.
    footer: Qt.createComponent("FolderAddButton.qml")
    onFooterItemChanged: {
        const add = footerItem as FolderAddButton
        if (add)
            add.tapped.connect(bar.addAsked)
    }
}
