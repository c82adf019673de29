import QtQuick
import QtQuick.Controls
import QtMultimedia
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Composer

// The camera over the whole window: the camera's picture, a close button at the top and, at
// the bottom, the shutter (a photo) or the record and stop button (a video). The capture
// closes the page itself once it has a file or fails; the close button closes it without one.
//
// Opened by showCapturePage (features/composer/camera.h) with `capture`, a CameraCapture.
FocusScope {
    id: page

    property CameraCapture capture

    objectName: "cameraPage"
    focus: true

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    VideoOutput {
        id: preview

        objectName: "cameraPreview"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
        Component.onCompleted: {
            if (page.capture)
                page.capture.setPreview(preview);
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 72
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.54) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    Rectangle {
        id: closeButton

        objectName: "cameraClose"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: 12
        anchors.topMargin: 12
        width: 40
        height: 40
        radius: 20
        color: closeArea.pressed ? Qt.rgba(1, 1, 1, 0.28) : closeArea.containsMouse ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(0, 0, 0, 0.36)
        Accessible.role: Accessible.Button
        Accessible.name: S.t("Close", "بستن")
        Accessible.onPressAction: Nav.close(page)

        Icon {
            anchors.centerIn: parent
            name: "close"
            size: 22
            color: "white"
        }
        MouseArea {
            id: closeArea

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: Nav.close(page)
        }
        KitToolTip {
            shown: closeArea.containsMouse
            text: closeButton.Accessible.name
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 140
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.54) }
        }
    }

    // The shutter: a white ring around a white disc (a photo), a red disc (a video to start) or
    // a red rounded square (a recording to stop).
    Item {
        id: shutter

        readonly property bool recording: page.capture ? page.capture.recording : false
        readonly property bool usable: page.capture ? (page.capture.ready || shutter.recording) && !page.capture.busy : false

        objectName: "cameraShutter"
        width: 72
        height: 72
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        opacity: shutter.usable ? 1 : 0.5
        Accessible.role: Accessible.Button
        Accessible.name: !page.capture || !page.capture.video ? S.t("Take a photo", "گرفتن عکس") : shutter.recording ? S.t("Stop", "توقف") : S.t("Record a video", "گرفتن ویدیو")
        Accessible.onPressAction: shutter.press()

        function press() {
            if (!shutter.usable)
                return;
            if (!page.capture.video)
                page.capture.shoot();
            else if (shutter.recording)
                page.capture.stop();
            else
                page.capture.record();
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 4
            border.color: "white"
        }
        Rectangle {
            id: disc

            readonly property real side: shutter.recording ? 28 : 56

            anchors.centerIn: parent
            width: disc.side
            height: disc.side
            radius: shutter.recording ? 6 : disc.side / 2
            color: page.capture && page.capture.video ? "#F23B3B" : "white"
            opacity: shutterArea.pressed ? 0.7 : 1

            Behavior on width { NumberAnimation { duration: 150 } }
            Behavior on height { NumberAnimation { duration: 150 } }
        }
        BusyIndicator {
            anchors.centerIn: parent
            width: 40
            height: 40
            running: page.capture ? page.capture.busy : false
            visible: running
        }
        MouseArea {
            id: shutterArea

            anchors.fill: parent
            enabled: shutter.usable
            cursorShape: Qt.PointingHandCursor
            onClicked: shutter.press()
        }
    }
}
