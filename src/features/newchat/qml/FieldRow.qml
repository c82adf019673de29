import QtQuick
import Quorel.Ui

// A field of the room-creation page with its icon at the start side.
Item {
    id: row

    property string icon
    default property alias field: holder.data

    width: parent ? parent.width : 0
    implicitHeight: Math.max(48, holder.childrenRect.height + 8)
    height: implicitHeight

    Icon {
        id: mark

        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: row.icon
        size: 22
        color: Theme.tokens.textSecondary
    }
    Item {
        id: holder

        anchors.left: mark.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        height: childrenRect.height
    }
}
