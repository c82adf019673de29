import QtQuick
import Quorel.Ui

// A row of the author sheet: the group icon for "Anyone", else the member's 32-pixel avatar;
// the name as plain text. A tap reports `chosen`.
Rectangle {
    id: row

    property bool anyone: false
    property string name
    property string avatar
    signal chosen

    color: tap.pressed || hover.hovered ? Theme.tokens.hover : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: row.chosen()

    Icon {
        visible: row.anyone
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        name: "group"
        variant: "round"
        size: 24
        color: Theme.tokens.textSecondary
    }
    Avatar {
        visible: !row.anyone
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 32
        name: row.name
        imageUrl: row.avatar
    }
    Text {
        id: label

        anchors.left: parent.left
        anchors.leftMargin: 64
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        text: row.anyone ? S.t("Anyone", "همه") : row.name
        font: Theme.ts(15)
        color: Theme.tokens.text
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        id: tap

        onTapped: row.chosen()
    }
}
