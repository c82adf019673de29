import QtQuick
import Quorel.Features.Feed
import Quorel.Kit
import Quorel.Ui

// Folds a post away while it is held after reports or right after the user reported it: one
// row with a flag, the reason and "Show", which opens it. Reporting an opened post folds it
// again. The card goes inside it.
//
//   HeldFold { width: parent.width; card: cardModel; PostBodyRow { } }
Item {
    id: fold

    required property PostCardModel card
    default property alias content: holder.data
    property bool open: false
    property bool reportedSeen: false
    readonly property bool reported: card.reported
    readonly property bool folded: !open && (card.held || card.reported)

    implicitHeight: folded ? row.height : holder.childrenRect.height

    onReportedChanged: fold.foldOnReport()
    Component.onCompleted: fold.foldOnReport()

    function foldOnReport() {
        if (reported && !reportedSeen) {
            reportedSeen = true
            open = false
        }
    }

    Item {
        id: holder

        visible: !fold.folded
        width: parent.width
        height: childrenRect.height
    }
    Item {
        id: row

        objectName: "held-fold"
        visible: fold.folded
        width: parent.width
        height: Math.max(message.implicitHeight, show.implicitHeight) + 24

        Icon {
            id: flag

            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: "outlined_flag"
            variant: "round"
            size: 20
            color: Theme.tokens.textSecondary
        }
        Text {
            id: message

            anchors.left: flag.right
            anchors.leftMargin: 10
            anchors.right: show.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: fold.card.foldText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeight: 1.6
            font: Theme.ts(13.5)
            color: Theme.tokens.textSecondary
        }
        KitTextButton {
            id: show

            objectName: "show-held"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: S.t("Show", "نمایش")
            onClicked: fold.open = true
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.tokens.separator
        }
    }
}
