pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// A file of a stored message and its download: the icon box (download icon, progress ring or
// file-type icon), the name and the state line, and a cancel button while the download is
// running, paused or failed. A tap pauses a running download, opens a PDF in the viewer, or
// opens (downloading first) any other file. The row reads left to right in both languages;
// the name keeps its own direction.
//
//   FileCard { downloadKey: "903"; name: "Report.pdf"; mime: "application/pdf"; url: address
//              size: 48213; ownColours: true }
Rectangle {
    id: card

    property string downloadKey
    property string name
    property string mime
    property string url
    property double size
    /// The chat the file was sent in.
    property double roomId: 0
    property bool ownColours: false
    /// Drawn over a dark picture or tint whatever the theme: white text on a light veil.
    property bool darkGround: false
    readonly property color textColour: darkGround ? "white"
                                        : ownColours ? Theme.tokens.ownBubbleText
                                                     : Theme.tokens.peerBubbleText
    readonly property real natural: 325

    objectName: "fileCard"
    implicitWidth: 325
    implicitHeight: Math.max(40, info.implicitHeight) + 20
    radius: 8
    color: ownColours || darkGround ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.05)
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.Button
    Accessible.name: card.name

    TapHandler {
        onTapped: vm.tap()
    }

    Rectangle {
        id: box

        objectName: "fileCardBox"
        x: 10
        y: 10
        width: 40
        height: 40
        radius: 20
        color: Theme.tokens.accent

        Icon {
            objectName: "fileCardIcon"
            anchors.centerIn: parent
            visible: vm.box !== "ring"
            name: vm.icon
            size: 22
            color: "white"
        }
        // The ring and its small icon, made only while the download shows its progress.
        BubbleSection {
            when: vm.box === "ring"

            ProgressRing {
                objectName: "fileCardRing"
                anchors.centerIn: parent
                width: 32
                height: 32
                value: vm.progress
                colour: "white"
                Accessible.name: vm.label
            }
        }
        BubbleSection {
            when: vm.box === "ring"

            Icon {
                anchors.centerIn: parent
                name: vm.icon
                size: 16
                color: "white"
            }
        }
    }

    Column {
        id: info

        x: box.x + box.width + 10
        y: (card.height - height) / 2
        width: card.width - x - 10 - (cancel.visible ? cancel.width + 4 : 0)
        spacing: 4

        Text {
            objectName: "fileCardName"
            width: parent.width
            text: card.name
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Theme.ts(14, 500)
            color: card.textColour
        }
        // The bar, made only while the download's progress is known (the section itself takes
        // no room in the column).
        BubbleSection {
            visible: false
            when: vm.bar

            ProgressLine {
                objectName: "fileCardBar"
                width: info.width
                value: vm.progress
                colour: card.textColour
            }
        }
        Text {
            objectName: "fileCardLine"
            width: parent.width
            text: vm.line
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.ts(12)
            color: vm.danger ? Theme.tokens.danger
                             : Qt.rgba(card.textColour.r, card.textColour.g, card.textColour.b, 0.7)
        }
    }

    Item {
        id: cancel

        objectName: "fileCardCancel"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: box.verticalCenter
        width: 32
        height: 32
        visible: vm.cancelShown

        // Its contents are made only while it shows; the tooltip only while the pointer
        // rests on it.
        BubbleSection {
            when: vm.cancelShown

            Item {
                anchors.fill: parent

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: Qt.rgba(card.textColour.r, card.textColour.g, card.textColour.b, 0.12)
                    visible: cancelArea.containsMouse
                }
                Icon {
                    anchors.centerIn: parent
                    name: "close"
                    size: 20
                    color: card.textColour
                }
                MouseArea {
                    id: cancelArea

                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: vm.cancel()
                }
                BubbleSection {
                    when: cancelArea.containsMouse

                    Item {
                        anchors.fill: parent

                        KitToolTip {
                            shown: cancelArea.containsMouse
                            text: S.t("Cancel", "انصراف")
                        }
                    }
                }
            }
        }
    }

    // (Declared last, so that its inputs are bound before the card's parts first read it.)
    FileCardModel {
        id: vm

        downloadKey: card.downloadKey
        name: card.name
        mime: card.mime
        url: card.url
        size: card.size
        roomId: card.roomId
    }
}
