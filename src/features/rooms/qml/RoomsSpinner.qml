import QtQuick
import QtQuick.Controls

// The spinner of the chats list (while the rooms load, and while a pull to refresh runs).
BusyIndicator {
    implicitWidth: 28
    implicitHeight: 28
    running: true
}
