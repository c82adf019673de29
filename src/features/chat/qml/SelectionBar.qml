import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat

// The bar of selection mode: Cancel, how many messages are selected, Forward (where messages
// may be forwarded) and Delete. It checks nothing about the messages; the page does.
//
//   SelectionBar { count: 3; forwards: true; onCancel: ...; onForward: ...; onRemove: ... }
Item {
    id: bar

    property int count
    property bool forwards: true

    signal cancel
    signal forward
    signal remove

    objectName: "selectionBar"
    implicitHeight: 50

    Row {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6

        HeaderIcon {
            objectName: "selection-cancel"
            anchors.verticalCenter: parent.verticalCenter
            icon: "close"
            tooltip: S.t("Cancel", "انصراف")
            onPressed: bar.cancel()
        }
        Item {
            width: 8
            height: 1
        }
        Text {
            objectName: "selectionCount"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 48 - (forwardAction.visible ? forwardAction.width : 0) - deleteAction.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: ChatBarRules.selectionText(S.localeName, bar.count)
            font: Theme.ts(16, 600)
            color: Theme.tokens.text
        }
        LabeledAction {
            id: forwardAction

            objectName: "selection-forward"
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.forwards
            icon: "shortcut"
            label: S.t("Forward", "بازارسال")
            color: Theme.tokens.text
            onTapped: bar.forward()
        }
        LabeledAction {
            id: deleteAction

            objectName: "selection-delete"
            anchors.verticalCenter: parent.verticalCenter
            icon: "delete"
            label: S.t("Delete", "حذف")
            color: Theme.tokens.danger
            onTapped: bar.remove()
        }
    }
}
