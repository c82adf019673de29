import QtQuick
import Quorel.Ui
import Quorel.Features.Composer

// One tile of the attachment panel: a 54-pixel circle with the kind's icon in its colour (or
// the bot's icon), and the label under it in one line.
Item {
    id: tile

    property var entry
    signal chosen()

    implicitHeight: 54 + 7 + label.implicitHeight + 8
    objectName: entry && entry.key ? entry.key : ""
    Accessible.role: Accessible.Button
    Accessible.name: entry ? entry.label : ""
    Accessible.onPressAction: tile.chosen()

    Rectangle {
        id: circle

        anchors.horizontalCenter: parent.horizontalCenter
        y: 4
        width: 54
        height: 54
        radius: 27
        visible: !tile.entry.bot
        color: area.containsMouse ? Theme.tokens.hover : Theme.tokens.surfaceMuted

        Icon {
            anchors.centerIn: parent
            name: tile.entry.icon || ""
            size: 27
            color: tile.entry.color || Theme.tokens.accent
        }
    }
    AttachBotIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 4
        visible: !!tile.entry.bot
        size: 54
        name: tile.entry.bot ? tile.entry.bot.name : ""
        avatarUrl: tile.entry.bot ? tile.entry.bot.avatar : ""
        iconUrl: tile.entry.bot ? tile.entry.bot.icon : ""
    }
    Text {
        id: label

        anchors.top: circle.bottom
        anchors.topMargin: 7
        x: 2
        width: parent.width - 4
        text: tile.entry ? tile.entry.label : ""
        textFormat: Text.PlainText
        font: Theme.ts(12.5)
        color: Theme.tokens.text
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.chosen()
    }
}
