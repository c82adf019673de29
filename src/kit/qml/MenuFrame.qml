import QtQuick
import Quorel.Ui
import Quorel.Kit

// A desktop menu at a point (or the text menu at a caret): a transparent barrier that closes
// it, the card placed inside the window, a 120 ms fade and scale from its corner.
FocusScope {
    id: frame

    property NavRoute route
    property Navigator navigator
    property bool animated: true
    property bool leaving: false
    property real shown: 0
    property point at: Qt.point(0, 0)
    /// What the menu is for, left uncovered where there is room (window coordinates).
    property rect keepClear: Qt.rect(0, 0, 0, 0)
    property bool rtl: false
    property bool textMenu: false
    signal gone(Item frame)

    anchors.fill: parent
    focus: true

    readonly property point anchorPoint: mapFromItem(null, at.x, at.y)
    readonly property rect clearRect: mapFromItem(null, keepClear)
    readonly property point place: textMenu
        ? Nav.textMenuPosition(anchorPoint, Qt.size(card.width, card.height), Qt.size(width, height))
        : Nav.menuPosition(anchorPoint, Qt.size(card.width, card.height), Qt.size(width, height), rtl,
                           clearRect)

    function leave() {
        if (leaving)
            return;
        leaving = true;
        if (textMenu) {
            frame.gone(frame);
            return;
        }
        motion.to = 0;
        motion.easing.type = Easing.InCubic;
        motion.restart();
    }

    MouseArea {
        anchors.fill: parent
        enabled: !frame.leaving
        acceptedButtons: Qt.AllButtons
        onPressed: if (frame.route) frame.route.close()
        onWheel: wheel => wheel.accepted = true
    }

    MenuCard {
        id: card

        x: frame.place.x
        y: frame.place.y
        width: implicitWidth
        height: Math.min(implicitHeight, frame.height - 16)
        opacity: frame.shown
        scale: 0.94 + 0.06 * frame.shown
        transformOrigin: frame.rtl && !frame.textMenu ? Item.TopRight : Item.TopLeft
        NavScope.route: frame.route
        onPicked: option => { if (frame.route) frame.route.close(option.key) }
    }

    NumberAnimation {
        id: motion

        target: frame
        property: "shown"
        to: 1
        duration: 120
        easing.type: Easing.OutCubic
        onFinished: if (frame.leaving) frame.gone(frame)
    }
    Connections {
        target: frame.route
        function onClosed() { frame.leave() }
    }

    Component.onCompleted: {
        at = route.option("at");
        if (route.option("keepClear") !== undefined)
            keepClear = route.option("keepClear");
        rtl = route.option("rtl") === true;
        textMenu = route.option("textMenu") === true;
        card.options = route.value("options") || [];
        card.groups = route.value("groups") || [];
        card.header = route.value("header") || null;
        if (textMenu || !animated)
            shown = 1;
        else
            motion.start();
        forceActiveFocus();
    }
}
