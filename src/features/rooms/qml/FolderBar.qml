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
    model: chips
    highlightFollowsCurrentItem: false
    /// Moves on once the chips match `folders` again.
    property int chipsRevision: 0
    currentIndex: {
        chipsRevision
        for (let i = 0; i < chips.count; ++i)
            if (chips.get(i).folderId === current)
                return i
        return 0
    }
    onCurrentIndexChanged: centre(true)
    onFoldersChanged: follow()
    Component.onCompleted: {
        follow()
        centre(false)
    }

    // The chips' entries, kept in step with `folders`: an entry that stays keeps its chip (a
    // change of counts alone changes only those), and only new entries make chips.
    ListModel {
        id: chips
    }

    function entry(f) {
        return { folderId: f.id, folderName: f.name, unread: f.count, builtIn: f.builtIn }
    }

    function follow() {
        if (chips.count === 0) {
            // The first entries go in as one insert.
            let all = []
            for (let k = 0; k < folders.length; ++k)
                all.push(entry(folders[k]))
            if (all.length > 0)
                chips.append(all)
            ++chipsRevision
            return
        }
        let at = 0
        for (let i = 0; i < folders.length; ++i) {
            const f = folders[i]
            let found = -1
            for (let j = at; j < chips.count; ++j) {
                if (chips.get(j).folderId === f.id) {
                    found = j
                    break
                }
            }
            if (found < 0) {
                chips.insert(at, entry(f))
            } else {
                if (found > at)
                    chips.remove(at, found - at)
                const held = chips.get(at)
                if (held.folderName !== f.name)
                    chips.setProperty(at, "folderName", f.name)
                if (held.unread !== f.count)
                    chips.setProperty(at, "unread", f.count)
                if (held.builtIn !== f.builtIn)
                    chips.setProperty(at, "builtIn", f.builtIn)
            }
            ++at
        }
        if (chips.count > at)
            chips.remove(at, chips.count - at)
        ++chipsRevision
    }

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

    delegate: Rectangle {
        id: chip

        required property string folderId
        required property string folderName
        required property int unread
        required property bool builtIn
        required property int index
        readonly property bool highlighted: folderId === bar.current

        objectName: "folder-" + folderId
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        height: 30
        width: chipRow.implicitWidth + 24
        radius: 15
        color: highlighted ? Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.16)
                           : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: folderName
        Accessible.checkable: true
        Accessible.checked: highlighted

        Behavior on color {
            ColorAnimation {
                duration: 180
            }
        }
        Behavior on width {
            NumberAnimation {
                duration: 180
            }
        }
        Row {
            id: chipRow

            anchors.centerIn: parent
            spacing: 6

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.folderName
                textFormat: Text.PlainText
                font: Theme.ts(14, chip.highlighted ? 700 : 500)
                // The chosen folder is told by its tint and weight; accent text on the accent
                // tint would be too faint to read.
                color: chip.highlighted ? Theme.tokens.text : Theme.tokens.textSecondary
            }
            Rectangle {
                objectName: "count"
                visible: chip.unread > 0
                anchors.verticalCenter: parent.verticalCenter
                height: 18
                width: Math.max(18, countText.implicitWidth + 10)
                radius: 9
                color: chip.highlighted ? Theme.tokens.accent
                                        : Qt.rgba(Theme.tokens.textTertiary.r, Theme.tokens.textTertiary.g,
                                                  Theme.tokens.textTertiary.b, 0.5)

                Text {
                    id: countText

                    anchors.centerIn: parent
                    text: S.digits(chip.unread)
                    textFormat: Text.PlainText
                    font: Theme.ts(11, 600)
                    color: "white"
                }
            }
        }
        TapHandler {
            onTapped: bar.chosen(chip.folderId)
            onLongPressed: {
                if (!chip.builtIn && !Nav.isWide)
                    bar.editAsked(chip.folderId)
            }
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: {
                if (!chip.builtIn)
                    bar.editAsked(chip.folderId)
            }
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
