import QtQuick
import Quorel.Ui

// One answer of a poll card: a box with a thin border in the text colour, a bar in the accent
// colour filling its share from the start edge, the choice mark (a check box with several
// answers, else a radio mark; filled when chosen), the answer and its percentage.
//
//   PollOption { text: row.text; share: row.share; percent: row.percent; chosen: row.chosen
//                multiple: false; tappable: !closed; onTapped: model.vote(index) }
Item {
    id: option

    property string text
    property real share: 0
    /// "33٪", or "" when the answer carries no count.
    property string percent
    property bool chosen: false
    property bool multiple: false
    property bool tappable: true
    property color textColour: Theme.tokens.text
    property color accentColour: Theme.tokens.accent

    signal tapped

    implicitHeight: Math.max(40, label.implicitHeight + 20)
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: chosen

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(option.textColour.r, option.textColour.g, option.textColour.b, 0.25)
        clip: true

        Rectangle {
            objectName: "pollBar"
            // The start edge: the right in a right-to-left interface (the item mirrors).
            anchors.left: parent.left
            width: parent.width * Math.max(0, Math.min(1, option.share))
            height: parent.height
            radius: 8
            visible: width > 0
            color: Qt.rgba(option.accentColour.r, option.accentColour.g, option.accentColour.b, 0.18)
        }
    }
    Icon {
        id: mark

        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        name: option.multiple ? (option.chosen ? "check_box" : "check_box_outline_blank")
                              : (option.chosen ? "radio_button_checked" : "radio_button_unchecked")
        size: 20
        color: option.chosen ? option.accentColour : option.textColour
    }
    Text {
        id: label

        objectName: "pollOptionText"
        anchors.left: mark.right
        anchors.leftMargin: 8
        anchors.right: percentText.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: option.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.ts(14, 400)
        color: option.textColour
    }
    Text {
        id: percentText

        objectName: "pollPercent"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: option.percent !== ""
        width: visible ? implicitWidth : 0
        text: option.percent
        textFormat: Text.PlainText
        font: Theme.ts(13, 600)
        color: option.textColour
    }
    TapHandler {
        enabled: option.tappable
        onTapped: option.tapped()
    }
    HoverHandler {
        enabled: option.tappable
        cursorShape: Qt.PointingHandCursor
    }
}
