import QtQuick
import Quorel.Ui
import Quorel.Kit

// A person in a privacy list or among the blocked users: the avatar, the name, the "@" handle
// line when `handle` is set and the person has one, and the row's actions at the end.
//
//   PrivacyPersonRow { name: model.name; avatarUrl: model.avatarUrl; avatarSize: 36
//                      HeaderIcon { icon: "close"; ... } }
Item {
    id: row

    property string name
    property string avatarUrl
    property string username
    property bool handle: false
    property real avatarSize: 36
    default property alias actions: actionRow.data

    width: parent ? parent.width : implicitWidth
    implicitWidth: 360
    implicitHeight: Math.max(avatarSize + 16, 52)

    Avatar {
        id: avatar

        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        size: row.avatarSize
        name: row.name
        imageUrl: row.avatarUrl
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: actionRow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(15)
            color: Theme.tokens.text
        }
        HandleLine {
            width: parent.width
            visible: row.handle && shown !== ""
            handle: row.username
            font: Theme.ts(13)
            color: Theme.tokens.textSecondary
        }
    }
    Row {
        id: actionRow

        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
    }
}
