import QtQuick
import Quorel.Ui
import Quorel.Kit

// The action sheet's list: an optional header, then one row per entry; a chosen row closes
// the sheet with the entry's key.
Column {
    id: sheet

    property var options: []
    property Component header: null

    bottomPadding: 8

    Loader {
        active: sheet.header !== null
        visible: active
        x: 16
        width: sheet.width - 32
        height: active ? implicitHeight + 8 : 0
        sourceComponent: sheet.header
    }
    Repeater {
        model: sheet.options

        Item {
            id: row

            required property var modelData
            readonly property color ink: modelData.danger === true ? (Theme.dark ? Theme.tokens.dangerStrong : Theme.tokens.danger) : Theme.tokens.text

            width: parent ? parent.width : 0
            height: 48
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label

            Rectangle {
                anchors.fill: parent
                color: Theme.tokens.text
                opacity: tap.pressed ? 0.08 : (tap.containsMouse ? 0.04 : 0)
            }
            Icon {
                id: icon

                visible: (row.modelData.icon || "") !== ""
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                name: row.modelData.icon || ""
                size: 22
                color: row.ink
            }
            Text {
                anchors.left: icon.visible ? icon.right : parent.left
                anchors.leftMargin: icon.visible ? 24 : 16
                anchors.right: chevron.visible ? chevron.left : parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.label
                textFormat: Text.PlainText
                font: Theme.ts(16)
                color: row.ink
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Icon {
                id: chevron

                visible: row.modelData.submenu === true
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right" // turned round by the font in right-to-left layouts
                variant: "round"
                size: 22
                color: Theme.tokens.textHint
            }
            MouseArea {
                id: tap

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: Nav.close(row, row.modelData.key)
            }
        }
    }
}
