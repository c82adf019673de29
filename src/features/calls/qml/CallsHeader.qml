import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Calls

// What stands before the calls: the search pill, the "New call" row, and a spinner while the
// history is first read, or the text of an empty list.
Column {
    id: head

    /// The list's model (CallsModel).
    property CallsModel calls: null

    signal newCallAsked

    width: parent ? parent.width : 0

    Item {
        width: parent.width
        height: 52

        PillSearchField {
            objectName: "callsSearch"
            anchors.fill: parent
            anchors.topMargin: 6
            anchors.bottomMargin: 6
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            hint: S.t("Search calls", "جستجوی تماس‌ها")
            onChanged: text => { if (head.calls) head.calls.search = text }
        }
    }
    Item {
        id: newCall

        objectName: "newCall"
        width: parent.width
        height: 52
        Accessible.role: Accessible.Button
        Accessible.name: label.text

        Rectangle {
            anchors.fill: parent
            color: Theme.tokens.text
            opacity: tap.pressed ? 0.08 : (tap.containsMouse ? 0.04 : 0)
        }
        Icon {
            id: icon

            anchors.left: parent.left
            anchors.leftMargin: 26
            anchors.verticalCenter: parent.verticalCenter
            name: "add_call"
            size: 24
            color: Theme.tokens.accent
        }
        Text {
            id: label

            anchors.left: icon.right
            anchors.leftMargin: 22
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: S.t("New call", "تماس جدید")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(15.5, 700)
            color: Theme.tokens.accent
        }
        MouseArea {
            id: tap

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: head.newCallAsked()
        }
    }
    Item {
        width: parent.width
        height: 64
        visible: head.calls !== null && head.calls.loading

        BusyIndicator {
            objectName: "callsLoading"
            anchors.centerIn: parent
            running: parent.visible
        }
    }
    Text {
        objectName: "callsEmpty"
        width: parent.width
        topPadding: 40
        bottomPadding: 40
        leftPadding: 24
        rightPadding: 24
        visible: text !== ""
        text: head.calls ? head.calls.emptyText : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.ts(14.5)
        color: Theme.tokens.textSecondary
    }
}
