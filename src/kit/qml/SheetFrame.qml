import QtQuick
import Quorel.Ui
import Quorel.Kit

// A modal bottom sheet with a drag handle; dragging it down or a tap outside closes it, unless
// its route is blocked (then it springs back). Route options: maxWidth; bare (no handle and no
// background: the content draws its own card); dragAway (false: dragging does not close it).
FocusScope {
    id: frame

    property NavRoute route
    property Navigator navigator
    property bool animated: true
    property bool leaving: false
    property real shown: animated ? 0 : 1
    property real dragged: 0
    readonly property bool bare: !!frame.route && frame.route.option("bare") === true
    readonly property bool dragAway: !frame.route || frame.route.option("dragAway") !== false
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
            enabled: !frame.leaving
            acceptedButtons: Qt.AllButtons
            // Only outside the sheet: a press on the sheet's own bare parts falls through to here.
            onClicked: mouse => {
                const p = mapToItem(sheet, mouse.x, mouse.y);
                if (frame.route && !sheet.contains(p))
                    frame.route.dismiss();
            }
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        id: sheet

        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(frame.width, frame.route && frame.route.option("maxWidth") > 0 ? frame.route.option("maxWidth") : 640)
        height: Math.min(handle.height + content.implicitHeight, frame.height * 0.9)
        y: frame.height - height * frame.shown + frame.dragged
        color: frame.bare ? "transparent" : Theme.theme.sheetBackground
        radius: Theme.theme.sheetRadius
        border.width: frame.bare ? 0 : Theme.theme.sheetSide.width
        border.color: Theme.theme.sheetSide.color
        NavScope.route: frame.route

        // Square bottom corners.
        Rectangle {
            visible: !frame.bare
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }

        Item {
            id: handle

            width: parent.width
            height: frame.bare ? 0 : 22

            Rectangle {
                visible: !frame.bare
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
            enabled: frame.dragAway
            xAxis.enabled: false
            onTranslationChanged: frame.dragged = Math.max(0, translation.y)
            onActiveChanged: {
                if (active)
                    return;
                const away = frame.dragged > sheet.height / 3 || centroid.velocity.y > 700;
                if (!away || !frame.route || !frame.route.dismiss())
                    frame.dragged = 0;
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
