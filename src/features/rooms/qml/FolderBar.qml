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

    delegate: Rectangle {
        id: chip

        required property var modelData
        required property int index
        readonly property bool highlighted: modelData.id === bar.current

        objectName: "folder-" + modelData.id
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        height: 30
        width: chipRow.implicitWidth + 24
        radius: 15
        color: highlighted ? Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.16)
                           : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: modelData.name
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
                text: chip.modelData.name
                textFormat: Text.PlainText
                font: Theme.ts(14, chip.highlighted ? 700 : 500)
                // The chosen folder is told by its tint and weight; accent text on the accent
                // tint would be too faint to read.
                color: chip.highlighted ? Theme.tokens.text : Theme.tokens.textSecondary
            }
            Rectangle {
                objectName: "count"
                visible: chip.modelData.count > 0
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
                    text: S.digits(chip.modelData.count)
                    textFormat: Text.PlainText
                    font: Theme.ts(11, 600)
                    color: "white"
                }
            }
        }
        TapHandler {
            onTapped: bar.chosen(chip.modelData.id)
            onLongPressed: {
                if (!chip.modelData.builtIn && !Nav.isWide)
                    bar.editAsked(chip.modelData.id)
            }
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: {
                if (!chip.modelData.builtIn)
                    bar.editAsked(chip.modelData.id)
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
