import QtQuick
import Quorel.Features.Chat

// The composer with the selection bar laid over it. The composer stays made the whole time, so
// its text, draft, reply and edit survive; while messages are selected it is hidden and the
// bar stands in its place: 16 px from the sides and 54 px high on wide windows, else 12 and
// 50, its bottom 4 px above the window's bottom inset.
//
//   UnderSelection { selecting: chat.selectedCount > 0; composer: composerItem
//                    windowWidth: Nav.windowWidth }
//   Glass { parent: under.barSlot; anchors.fill: parent; SelectionBar { ... } }
Item {
    id: under

    property bool selecting
    /// The composer: it is placed inside, at the bottom.
    property Item composer
    property real windowWidth: width
    property real bottomInset: 0
    /// Where the bar goes; shown only while selecting.
    readonly property Item barSlot: slot

    implicitHeight: composer ? composer.implicitHeight : 0

    onComposerChanged: if (composer) composer.parent = under

    Binding {
        when: !!under.composer
        target: under.composer
        property: "visible"
        value: !under.selecting
    }
    Binding {
        when: !!under.composer
        target: under.composer
        property: "enabled"
        value: !under.selecting
    }
    Item {
        id: slot

        objectName: "selectionSlot"
        visible: under.selecting
        z: 1
        x: ChatBarRules.barSide(under.windowWidth)
        width: under.width - 2 * x
        height: ChatBarRules.barHeight(under.windowWidth)
        y: under.height - under.bottomInset - 4 - height
    }
}
