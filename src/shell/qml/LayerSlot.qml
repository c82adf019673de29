import QtQuick

// The place of one of the main window's layers that a later part of the application fills
// (screen lock, update watcher, contact sync, share-in, incoming calls, in-app notifications,
// phone, mini apps, standby cover). Empty and transparent to input until then.
Item {
    property string layerName

    objectName: "layer:" + layerName
    anchors.fill: parent
    enabled: false
}
