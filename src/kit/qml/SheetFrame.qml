import QtQuick
import Quorel.Ui
import Quorel.Kit

// A modal bottom sheet with a drag handle; dragging it down or a tap outside closes it.
FocusScope {
    id: frame

    property NavRoute route
    property Navigator navigator
    property bool animated: true
    property bool leaving: false
    property real shown: animated ? 0 : 1
    property real dragged: 0
    signal gone(Item frame)

    anchors.fill: parent
    focus: true

    function leave() {
        if (leaving)
            return;
        leaving = true;
        slide.to = 0;
        slide.duration = 200;
        slide.restart();
    }

    Rectangle {
        anchors.fill: parent
        opacity: frame.shown
        color: Theme.theme.sheetBarrier.valid ? Theme.theme.sheetBarrier : Qt.rgba(0, 0, 0, 0.54)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: if (frame.route) frame.route.close()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        id: sheet

        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(frame.width, frame.route && frame.route.option("maxWidth") > 0 ? frame.route.option("maxWidth") : 640)
        height: Math.min(handle.height + content.implicitHeight, frame.height * 0.9)
        y: frame.height - height * frame.shown + frame.dragged
        color: Theme.theme.sheetBackground
        radius: Theme.theme.sheetRadius
        border.width: Theme.theme.sheetSide.width
        border.color: Theme.theme.sheetSide.color
        NavScope.route: frame.route

        // Square bottom corners.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }

        Item {
            id: handle

            width: parent.width
            height: 22

            Rectangle {
                anchors.centerIn: parent
                width: 32
                height: 4
                radius: 2
                color: Theme.tokens.textHint
                opacity: 0.4
            }
        }

        DragHandler {
            id: drag

            target: null
            xAxis.enabled: false
            onTranslationChanged: frame.dragged = Math.max(0, translation.y)
            onActiveChanged: {
                if (active)
                    return;
                if (frame.dragged > sheet.height / 3 || centroid.velocity.y > 700) {
                    if (frame.route)
                        frame.route.close();
                } else {
                    frame.dragged = 0;
                }
            }
        }

        Flickable {
            anchors.top: handle.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            contentHeight: content.implicitHeight
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds

            RouteContent {
                id: content

                width: parent.width
                height: implicitHeight
                route: frame.route
                fill: false
                onItemChanged: if (item) item.width = Qt.binding(() => content.width)
            }
        }
    }

    NumberAnimation {
        id: slide

        target: frame
        property: "shown"
        to: 1
        duration: 250
        easing.type: Easing.OutCubic
        onFinished: if (frame.leaving) frame.gone(frame)
    }
    Connections {
        target: frame.route
        function onClosed() { frame.leave() }
    }

    Component.onCompleted: {
        if (animated)
            slide.start();
        forceActiveFocus();
    }
}
