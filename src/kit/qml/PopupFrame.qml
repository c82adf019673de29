import QtQuick
import Quorel.Ui
import Quorel.Kit

// A small panel anchored to a control: above it (below when there is no room), narrowed to
// the window, fading in from its bottom centre over 90 ms.
FocusScope {
    id: frame

    property NavRoute route
    property Navigator navigator
    property bool animated: true
    property bool leaving: false
    property real shown: 0
    property rect anchorRect: Qt.rect(0, 0, 0, 0)
    property size wanted: Qt.size(0, 0)
    signal gone(Item frame)

    anchors.fill: parent
    focus: true

    readonly property rect place: {
        const a = mapFromItem(null, anchorRect.x, anchorRect.y);
        return Nav.anchoredPopupRect(Qt.rect(a.x, a.y, anchorRect.width, anchorRect.height),
                                     wanted, Qt.size(width, height));
    }

    function leave() {
        if (leaving)
            return;
        leaving = true;
        motion.to = 0;
        motion.restart();
    }

    MouseArea {
        anchors.fill: parent
        enabled: !frame.leaving
        acceptedButtons: Qt.AllButtons
        onPressed: if (frame.route) frame.route.close()
        onWheel: wheel => wheel.accepted = true
    }

    Shadow {
        anchors.fill: panel
        radius: 12
        opacity: frame.shown
    }

    Rectangle {
        id: panel

        x: frame.place.x
        y: frame.place.y
        width: frame.place.width
        height: frame.place.height
        radius: 12
        clip: true
        color: Theme.tokens.popup(Theme.tokens.card)
        border.width: Theme.isBlack ? 1 : 0.5
        border.color: Theme.tokens.popupEdge(Theme.tokens.separator)
        opacity: frame.shown
        scale: 0.96 + 0.04 * frame.shown
        transformOrigin: Item.Bottom
        NavScope.route: frame.route

        RouteContent {
            anchors.fill: parent
            route: frame.route
        }
    }

    NumberAnimation {
        id: motion

        target: frame
        property: "shown"
        to: 1
        duration: 90
        onFinished: if (frame.leaving) frame.gone(frame)
    }
    Connections {
        target: frame.route
        function onClosed() { frame.leave() }
    }

    Component.onCompleted: {
        anchorRect = route.option("anchor");
        wanted = route.option("size");
        if (animated)
            motion.start();
        else
            shown = 1;
        forceActiveFocus();
    }
}
