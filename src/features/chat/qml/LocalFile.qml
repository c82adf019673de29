pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// A file of a message the server has not stored yet: while it uploads, a progress ring with a
// close button (which cancels the upload) and the progress; when the upload failed, "Upload
// failed" with Retry; otherwise "Sending". Follows the interface's direction.
//
//   LocalFile { file: entry; message: model; ownColours: true }
Rectangle {
    id: card

    /// The entry of the message's `local_files` (name, size).
    property var file: ({})
    /// The message's row fields (clientMsgId or arrivalId, state).
    property var message: ({})
    property bool ownColours: false
    readonly property color textColour: ownColours ? Theme.tokens.ownBubbleText
                                                   : Theme.tokens.peerBubbleText
    readonly property real natural: 325

    objectName: "localFile"
    implicitWidth: 325
    implicitHeight: Math.max(40, info.implicitHeight) + 20
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.12)

    LocalFileModel {
        id: vm

        // A local row's arrival id is its client message id.
        clientMsgId: card.message.clientMsgId ?? card.message.arrivalId ?? ""
        state: card.message.state ?? 0
        file: card.file ?? ({})
    }

    Item {
        id: box

        anchors.left: parent.left
        anchors.leftMargin: 10
        y: 10
        width: 40
        height: 40

        // The surface behind the icon keeps the accent ring and the icons readable on a bubble
        // of the accent's own colour.
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.tokens.card
        }
        ProgressRing {
            objectName: "localFileRing"
            anchors.centerIn: parent
            width: 36
            height: 36
            visible: vm.row === "uploading"
            value: vm.progress
            colour: Theme.tokens.accent
        }
        Icon {
            objectName: "localFileCancel"
            anchors.centerIn: parent
            visible: vm.row === "uploading"
            name: "close"
            size: 18
            color: Theme.tokens.accent

            MouseArea {
                anchors.fill: parent
                anchors.margins: -6
                onClicked: vm.cancel()
            }
        }
        Icon {
            anchors.centerIn: parent
            visible: vm.row === "failed"
            name: "error"
            size: 28
            color: Theme.tokens.danger
        }
        Icon {
            anchors.centerIn: parent
            visible: vm.row === "waiting"
            name: "insert_drive_file"
            size: 28
            color: Theme.tokens.textSecondary
        }
    }

    Column {
        id: info

        anchors.left: box.right
        anchors.leftMargin: 10
        anchors.right: retry.visible ? retry.left : parent.right
        anchors.rightMargin: 10
        y: (card.height - height) / 2
        spacing: 4

        Text {
            objectName: "localFileName"
            width: parent.width
            text: vm.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(14, 500)
            color: card.textColour
        }
        ProgressLine {
            width: parent.width
            visible: vm.row === "uploading"
            value: vm.progress
            colour: Theme.tokens.accent
        }
        Text {
            objectName: "localFileLine"
            width: parent.width
            text: vm.line
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(12)
            color: vm.row === "failed" ? Theme.tokens.danger : Theme.tokens.metaText
        }
    }

    Rectangle {
        id: retry

        objectName: "localFileRetry"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: box.verticalCenter
        visible: vm.row === "failed"
        width: retryText.implicitWidth + 20
        height: 30
        radius: 15
        color: retryArea.containsMouse ? Qt.rgba(card.textColour.r, card.textColour.g,
                                                 card.textColour.b, 0.16)
                                       : Qt.rgba(card.textColour.r, card.textColour.g,
                                                 card.textColour.b, 0.08)

        Text {
            id: retryText

            anchors.centerIn: parent
            text: S.t("Retry", "تلاش دوباره")
            textFormat: Text.PlainText
            font: Theme.ts(13, 600)
            color: card.textColour
        }
        MouseArea {
            id: retryArea

            anchors.fill: parent
            hoverEnabled: true
            onClicked: vm.retry()
        }
    }
}
