import QtQuick
import Quorel.Ui

// One entry of a menu card: icon, label and, for a submenu, a chevron.
Item {
    id: row

    property var option: ({})
    readonly property bool divider: option.divider === true
    readonly property bool danger: option.danger === true
    readonly property color ink: danger ? (Theme.dark ? Theme.tokens.dangerStrong : Theme.tokens.danger) : Theme.tokens.text
    signal picked(var option)

    implicitHeight: divider ? 8.5 : 34
    implicitWidth: divider ? 0 : 6 + 10 + (icon.visible ? 18 + 12 : 0) + label.implicitWidth
                                 + (chevron.visible ? 16 + 18 : 0) + 10 + 6
    Accessible.role: Accessible.Button
    Accessible.name: option.label || ""
    Accessible.onPressAction: row.picked(row.option)

    Rectangle {
        visible: row.divider
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 0.5
        color: Theme.tokens.separator
    }
    Rectangle {
        visible: !row.divider
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        radius: 6
        color: row.danger ? Theme.tokens.danger : Theme.tokens.text
        opacity: mouse.containsMouse ? (row.danger ? 0.12 : 0.07) : 0

        Behavior on opacity { NumberAnimation { duration: 80 } }
    }

    Icon {
        id: icon

        visible: !row.divider && (row.option.icon || "") !== ""
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: row.option.icon || ""
        size: 18
        color: row.danger ? Theme.tokens.danger : Theme.tokens.textSecondary
    }
    Text {
        id: label

        visible: !row.divider
        anchors.left: icon.visible ? icon.right : parent.left
        anchors.leftMargin: icon.visible ? 12 : 16
        anchors.right: parent.right
        anchors.rightMargin: chevron.visible ? 16 + 18 + 16 : 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.option.label || ""
        textFormat: Text.PlainText
        font: Theme.ts(13.5)
        color: row.ink
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignLeft
    }
    Icon {
        id: chevron

        visible: row.option.submenu === true
        name: "chevron_right" // turned round by the font in right-to-left layouts
        variant: "round"
        size: 18
        color: Theme.tokens.textSecondary
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
    }

    MouseArea {
        id: mouse

        enabled: !row.divider
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.picked(row.option)
    }
}
