import QtQuick
import Quorel.Ui

// One entry of a chat's tab strip: a pill with the tab's icon (or its bot's avatar when it has
// none) and its label, in the accent colour while selected.
Item {
    id: entry

    property string label
    /// An icon name of the tab table ("" : the bot's avatar).
    property string iconName
    /// A font icon by its own name instead (the chat entry).
    property string glyph
    property real iconSize: 17
    property string avatarName
    property string avatarUrl
    property bool selected: false
    signal tapped

    implicitWidth: pill.width + 4
    implicitHeight: 30
    width: implicitWidth
    height: 30
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.onPressAction: entry.tapped()

    Rectangle {
        id: pill

        x: 2
        width: row.width + 24
        height: 30
        radius: 15
        color: Theme.tokens.accent
        opacity: entry.selected ? (Theme.dark ? 0.24 : 0.13) : 0

        Behavior on opacity {
            NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
        }
    }
    Row {
        id: row

        x: 14
        height: 30
        spacing: 6

        RoomTabIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: entry.iconName
            glyph: entry.glyph
            size: entry.iconName === "" && entry.glyph === "" ? 18 : entry.iconSize
            avatarName: entry.avatarName
            avatarUrl: entry.avatarUrl
            color: entry.selected ? Theme.tokens.accent : Theme.tokens.textSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 140)
            textFormat: Text.PlainText
            text: entry.label
            font: Theme.ts(13.5, entry.selected ? 600 : 500)
            color: entry.selected ? Theme.tokens.accent : Theme.tokens.text
            elide: Text.ElideRight
            maximumLineCount: 1

            Behavior on color {
                ColorAnimation { duration: 180; easing.type: Easing.OutCubic }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: entry.tapped()
    }
}
