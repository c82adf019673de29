import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: root

    width: 1100
    height: 720
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: "Quorel"

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    // The application shell replaces this placeholder.
    Label {
        anchors.centerIn: parent
        text: "Quorel"
        font.pixelSize: 28
        opacity: 0.35
    }
}
