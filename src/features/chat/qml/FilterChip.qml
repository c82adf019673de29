import QtQuick
import Quorel.Ui

// An input chip: an outlined label (plain text, elided past `maxWidth`) with a delete button
// that reports `removed`.
//
//   FilterChip { label: "Sara"; onRemoved: model.clearAuthor() }
Rectangle {
    id: chip

    property string label
    property real maxWidth: 160
    signal removed

    implicitWidth: Math.min(maxWidth, text.implicitWidth + 12 + 4 + remove.width + 6)
    implicitHeight: 32
    width: implicitWidth
    height: implicitHeight
    radius: 8
    color: "transparent"
    border.width: 1
    border.color: Theme.tokens.divider

    Text {
        id: text

        objectName: "chipLabel"
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.right: remove.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        text: chip.label
        font: Theme.ts(13, 500)
        color: Theme.tokens.text
    }
    Item {
        id: remove

        objectName: "chipRemove"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        Accessible.role: Accessible.Button
        Accessible.name: S.t("Remove", "حذف")
        Accessible.onPressAction: chip.removed()

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.tokens.text
            opacity: tap.pressed ? 0.12 : (hover.hovered ? 0.06 : 0)
        }
        Icon {
            anchors.centerIn: parent
            name: "cancel"
            variant: "round"
            size: 18
            color: Theme.tokens.textSecondary
        }
        HoverHandler {
            id: hover

            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            id: tap

            onTapped: chip.removed()
        }
    }
}
