import QtQuick
import Quorel.Kit

// A view that owns what it opens (`owner`, inside a Loader) beside one that does not: the test
// opens a menu, a dialog, a sheet and a page from each and then unloads the owner.
Item {
    id: root

    property bool ownerShown: true
    readonly property Item owner: ownerLoader.item

    width: 420
    height: 600

    function openFrom(item) {
        Nav.showActions(item, [{ label: "Copy", id: "copy" }], { at: Qt.point(20, 20) })
        Nav.confirm(item, "Sure?")
        Nav.showSheet(item, sheet)
        Nav.push(item, sheet)
    }

    Component {
        id: sheet

        Rectangle { implicitWidth: 200; implicitHeight: 120; color: "teal" }
    }
    Loader {
        id: ownerLoader

        width: 200
        height: 200
        active: root.ownerShown
        sourceComponent: Item {
            NavScope.ownsOpened: true

            Item { objectName: "inside" }
        }
    }
    Item {
        objectName: "outside"
    }
}
