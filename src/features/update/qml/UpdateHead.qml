import QtQuick
import QtQuick.Controls
import Quorel.Ui

// The head row of the update dialogs: the icon in an accent circle, the title, the subtitle
// element and a close button.
Item {
    id: head

    property string icon
    property string title
    default property alias subtitle: subtitleSlot.data
    signal closeClicked

    width: parent ? parent.width : 380
    implicitHeight: Math.max(42, texts.implicitHeight)

    DiagonalGradient {
        id: badge

        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 42
        height: 42
        radius: 21
        colors: Surfaces.accentGradient(Theme.tokens.accent)

        Icon {
            anchors.centerIn: parent
            name: head.icon
            size: 22
            color: "white"
        }
    }
    Column {
        id: texts

        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: close.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: head.title
            textFormat: Text.PlainText
            font: Theme.ts(17, 800)
            color: Theme.tokens.textHeading
            elide: Text.ElideRight
        }
        Item {
            id: subtitleSlot

            width: parent.width
            implicitHeight: childrenRect.height
        }
    }
    ToolButton {
        id: close

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        ToolTip.visible: hovered
        ToolTip.text: S.t("Close", "بستن")
        contentItem: Icon {
            name: "close"
            size: 20
            color: Theme.tokens.textHint
        }
        background: null
        onClicked: head.closeClicked()
    }
}
