import QtQuick
import Quorel.Ui
import Quorel.Kit

// An alert dialog or a page shown as a panel dialog, over a barrier that closes it (not while
// its route is blocked).
FocusScope {
    id: frame

    property NavRoute route
    property Navigator navigator
    property bool animated: true
    property bool leaving: false
    property real shown: animated ? 0 : 1
    readonly property bool panel: kind === NavRoute.Panel
    property int kind: NavRoute.Dialog
    property real panelHeight: 620
    property real panelWidth: 540
    property real panelRadius: Theme.theme.dialogRadius
    property bool dismissible: true
    signal gone(Item frame)

    anchors.fill: parent
    focus: true

    function leave() {
        if (leaving)
            return;
        leaving = true;
        fade.to = 0;
        fade.restart();
    }

    Rectangle {
        anchors.fill: parent
        opacity: frame.shown
        color: frame.panel
               ? Theme.tokens.modalBarrier(Theme.dark ? Qt.rgba(0, 0, 0, 0.7) : Qt.rgba(0, 0, 0, 0.3))
               : (Theme.theme.dialogBarrier.valid ? Theme.theme.dialogBarrier : Qt.rgba(0, 0, 0, 0.54))

        MouseArea {
            anchors.fill: parent
            enabled: !frame.leaving
            acceptedButtons: Qt.AllButtons
            onClicked: if (frame.dismissible && frame.route) frame.route.dismiss()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        id: box

        anchors.centerIn: parent
        width: frame.panel ? Math.min(frame.panelWidth, frame.width - 48) : Math.min(content.implicitWidth, frame.width - 48)
        height: frame.panel ? Math.min(frame.panelHeight, frame.height - 48)
                            : Math.min(content.implicitHeight, frame.height - 48)
        opacity: frame.shown
        scale: frame.panel ? 1 : 0.95 + 0.05 * frame.shown
        NavScope.marker: frame.panel ? NavScope.Panel : NavScope.None
        NavScope.route: frame.route

        Rectangle {
            id: panelBackground

            anchors.fill: parent
            visible: frame.panel
            radius: frame.panelRadius
            color: Theme.tokens.background
        }
        Item {
            id: clipped

            anchors.fill: parent
            clip: frame.panel

            RouteContent {
                id: content

                anchors.fill: parent
                route: frame.route
                focus: true
            }
        }
    }

    NumberAnimation {
        id: fade

        target: frame
        property: "shown"
        to: 1
        duration: 150
        easing.type: Easing.OutCubic
        onFinished: if (frame.leaving) frame.gone(frame)
    }
    Connections {
        target: frame.route
        function onClosed() { frame.leave() }
    }

    Component.onCompleted: {
        kind = route.kind;
        dismissible = route.dismissible;
        if (route.option("height") !== undefined)
            panelHeight = route.option("height");
        if (route.option("width") !== undefined)
            panelWidth = route.option("width");
        if (route.option("radius") !== undefined)
            panelRadius = route.option("radius");
        if (animated)
            fade.start();
        forceActiveFocus();
    }
}
