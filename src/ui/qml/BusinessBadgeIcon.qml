import QtQuick
import Quorel.Ui

// A business trust badge by its code ("identity", "reviewed", "licensed", "trusted",
// "official", or any other shown as a grey label), 4 pixels after what precedes it, with its
// label as tooltip and accessible name; nothing for an empty code.
Item {
    id: badge

    property string code
    property real size: 16
    readonly property var look: Pictures.businessBadge(code, S.isFa)

    visible: code.length > 0
    implicitWidth: visible ? size + 4 : 0
    implicitHeight: visible ? size : 0
    Accessible.role: Accessible.Graphic
    Accessible.name: look.label !== undefined ? look.label : ""

    Icon {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        name: badge.look.icon !== undefined ? badge.look.icon : ""
        variant: "round"
        size: badge.size
        color: badge.look.color !== undefined ? badge.look.color : "transparent"
    }

    HoverHandler {
        id: hover
    }

    KitToolTip {
        shown: hover.hovered && badge.visible
        delay: 500
        text: badge.look.label !== undefined ? badge.look.label : ""
    }
}
