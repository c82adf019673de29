import QtQuick
import Quorel.Ui
import Quorel.Kit

// Content over the whole window (side panels included) above a barrier of the route's
// "barrier" colour that does not close it: fades in over 200 ms while growing from 96 % to full
// size (the route's options "enterMs" and "enterScale" may say otherwise), and fades out over
// 150 ms (or the option "leaveMs"), shrinking back as it goes.
FocusScope {
    id: frame

    property NavRoute route
    property Navigator navigator
    property bool animated: true
    property bool leaving: false
    property real shown: animated ? 0 : 1
    property color barrier: Qt.rgba(0, 0, 0, 0.94)
    property real enterScale: 0.96
    property int leaveMs: 150
    signal gone(Item frame)

    anchors.fill: parent
    focus: true

    function leave() {
        if (leaving)
            return;
        leaving = true;
        motion.duration = frame.leaveMs;
        motion.to = 0;
        motion.restart();
    }

    Rectangle {
        anchors.fill: parent
        opacity: frame.shown
        color: frame.barrier

        MouseArea {
            anchors.fill: parent
            enabled: !frame.leaving
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        anchors.fill: parent
        opacity: frame.shown
        scale: frame.enterScale + (1 - frame.enterScale) * frame.shown
        LayoutMirroring.enabled: S.rtl
        LayoutMirroring.childrenInherit: true
        NavScope.route: frame.route

        RouteContent {
            anchors.fill: parent
            route: frame.route
            focus: true
        }
    }

    NumberAnimation {
        id: motion

        target: frame
        property: "shown"
        to: 1
        duration: 200
        easing.type: Easing.OutCubic
        onFinished: if (frame.leaving) frame.gone(frame)
    }
    Connections {
        target: frame.route
        function onClosed() { frame.leave() }
    }

    Component.onCompleted: {
        if (route.option("barrier") !== undefined)
            barrier = route.option("barrier");
        if (route.option("enterScale") !== undefined)
            enterScale = route.option("enterScale");
        if (route.option("leaveMs") !== undefined)
            leaveMs = route.option("leaveMs");
        if (route.option("enterMs") !== undefined)
            motion.duration = route.option("enterMs");
        if (animated)
            motion.start();
        forceActiveFocus();
    }
}
