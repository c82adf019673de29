import QtQuick
import Quorel.Ui

// One choice of the "Send" sheet: a radio mark, the title in bold with an optional subtitle
// under it, and an optional trailing text (in the accent colour while chosen). A tap asks for
// it; the sheet's state decides.
Item {
    id: option

    property string title
    property string subtitle
    property string trailing
    property bool selected: false
    signal tapped()

    implicitWidth: 160
    implicitHeight: Math.max(48, texts.implicitHeight + 16)
    Accessible.role: Accessible.RadioButton
    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: option.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: area.containsMouse ? Theme.tokens.hover : "transparent"
    }

    Rectangle {
        id: mark

        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        radius: 11
        color: "transparent"
        border.width: 2
        border.color: option.selected ? Theme.tokens.accent : Theme.tokens.textSecondary

        Rectangle {
            visible: option.selected
            anchors.centerIn: parent
            width: 12
            height: 12
            radius: 6
            color: Theme.tokens.accent
        }
    }

    Column {
        id: texts

        anchors.left: mark.right
        anchors.leftMargin: 12
        anchors.right: trailingText.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: option.title
            textFormat: Text.PlainText
            font: Theme.ts(15, 700)
            color: Theme.tokens.text
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            visible: option.subtitle !== ""
            width: parent.width
            text: option.subtitle
            textFormat: Text.PlainText
            font: Theme.ts(13)
            color: Theme.tokens.textSecondary
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
    }

    Text {
        id: trailingText

        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: option.trailing
        textFormat: Text.PlainText
        font: Theme.ts(13, option.selected ? 600 : 400)
        color: option.selected ? Theme.tokens.accent : Theme.tokens.textSecondary
    }

    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: option.tapped()
    }
}
