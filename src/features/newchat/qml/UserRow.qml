import QtQuick
import Quorel.Ui
import Quorel.Kit

// A person found by the search: avatar, name line (bot mark, badge) and "@" handle; with
// `tickable` a tick box at the end. A hairline under it.
Item {
    id: row

    required property var userId
    required property string name
    required property string avatarUrl
    required property string username
    required property bool isBot
    required property string verified
    required property bool chosen

    property bool tickable: false
    property real avatarSize: 30
    property font nameFont: Theme.ts(16, 600)
    property font handleFont: Theme.ts(13)
    property color handleColor: Theme.tokens.accent

    signal tapped

    objectName: "userRow"
    width: ListView.view ? ListView.view.width : 0
    height: Math.max(avatarSize + 20, 56)

    Rectangle {
        anchors.fill: parent
        color: Theme.tokens.text
        opacity: tap.pressed ? 0.08 : (tap.containsMouse ? 0.04 : 0)
    }
    MouseArea {
        id: tap

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }
    Avatar {
        id: avatar

        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: row.avatarSize
        name: row.name
        imageUrl: row.avatarUrl
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: box.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        NameLine {
            width: Math.min(implicitWidth, parent.width)
            displayName: row.name
            bot: row.isBot
            verified: row.verified
            font: row.nameFont
        }
        Text {
            width: parent.width
            visible: row.username.length > 0
            text: "@" + row.username
            textFormat: Text.PlainText
            // A handle reads left to right from the start side.
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            font: row.handleFont
            color: row.handleColor
        }
    }
    Item {
        id: box

        objectName: "userTick"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: row.tickable ? 36 : 0
        height: 36
        visible: row.tickable

        Rectangle {
            anchors.centerIn: parent
            width: 20
            height: 20
            radius: 4
            color: row.chosen ? Theme.tokens.accent : "transparent"
            border.width: row.chosen ? 0 : 2
            border.color: Theme.tokens.textHint

            Icon {
                anchors.centerIn: parent
                visible: row.chosen
                name: "check"
                size: 16
                color: Theme.tokens.textOnAccent
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: row.tapped()
        }
        Accessible.role: Accessible.CheckBox
        Accessible.checked: row.chosen
        Accessible.name: row.name
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 0.5
        color: Theme.tokens.separator
    }
}
