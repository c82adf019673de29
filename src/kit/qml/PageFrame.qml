import QtQuick
import Quorel.Ui
import Quorel.Kit

// A page of a navigator. It slides in from the right and leaves to the right in both reading
// directions, can be dragged back from the left edge, and shifts the page under it by up to a
// third of its width; its content keeps the interface's direction.
Item {
    id: frame

    property NavRoute route
    property Navigator navigator
    property bool animated: true
    /// The page frame above this one, while there is one.
    property PageFrame above: null
    property PageFrame below: null
    property bool leaving: false
    /// 0: off to the right; 1: in place.
    property real progress: animated ? 0 : 1
    readonly property real shown: swipe.engaged ? 1 - swipe.offset : progress
    readonly property bool canSwipe: !leaving && route !== null && navigator !== null
                                     && navigator.top === route && navigator.depth > 1
                                     && !route.blocked
    signal gone(Item frame)

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    x: (1 - shown) * width - (above ? above.shown * width / 3 : 0)
    visible: !(above && above.shown >= 1 && !above.leaving)
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    function leave() {
        if (leaving)
            return;
        leaving = true;
        enter.stop();
        if (!animated || progress <= 0 || swipe.closing) {
            frame.gone(frame);
            return;
        }
        exit.from = progress;
        exit.duration = 350 * progress;
        exit.start();
    }

    // The shadow cast on the page underneath while this one moves.
    Rectangle {
        x: -12
        width: 12
        height: parent.height
        visible: frame.shown < 1 && frame.shown > 0
        opacity: 1 - frame.shown * 0.6
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.12) }
        }
    }

    SwipeBackArea {
        id: swipe

        anchors.fill: parent
        policy: SwipeBackArea.Edge
        // Not `enabled`: that would disable the page's content too.
        active: frame.canSwipe
        onClosed: {
            frame.progress = 0;
            if (frame.route)
                frame.route.close();
        }

        Rectangle {
            anchors.fill: parent
            color: Theme.tokens.background
            LayoutMirroring.enabled: S.rtl
            LayoutMirroring.childrenInherit: true
            NavScope.route: frame.route

            RouteContent {
                anchors.fill: parent
                route: frame.route
            }
        }
    }

    NumberAnimation {
        id: enter

        target: frame
        property: "progress"
        to: 1
        duration: 350
        easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: exit

        target: frame
        property: "progress"
        to: 0
        easing.type: Easing.InCubic
        onFinished: frame.gone(frame)
    }
    Connections {
        target: frame.route
        function onClosed() { frame.leave() }
    }

    Component.onCompleted: if (animated) enter.start()
}
