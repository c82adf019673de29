import QtQuick
import Quorel.Features.Chat
import Quorel.Ui

// The preview of the message a reply answers, at the top of a bubble: the author's name and
// two lines of its text in a box with a bar on the reading side. Tapping it emits openParent().
//
//   Quote { width: bubble.width; parentMessage: messages.messageAt(model.parentSeq)
//           deletedText: S.t("This message was deleted", ...); onOpenParent: jump() }
Item {
    id: quote

    /// The answered message as MessageWindowModel.messageAt gives it; {} when it is not loaded.
    property var parentMessage: ({})
    property string deletedText
    /// Whether a tap does something.
    property bool opens: true
    /// The room, for a sealed answered message: its text opens on this device.
    property double roomId

    readonly property bool known: !!parentMessage && Object.keys(parentMessage).length > 0
    readonly property bool sealedParent: known && !parentMessage.deleted
                                         && BubbleParts.sealed(parentMessage.body ?? "")
    readonly property string preview: BubbleParts.quotePreview(known ? parentMessage : {},
                                                               deletedText)

    signal openParent

    // From the texts' own widths, so a quote as wide as its content does not depend on itself.
    implicitWidth: Math.max(name.implicitWidth, sealedParent ? sealedLine.implicitWidth
                                                              : quoteText.implicitWidth) + 3 + 20
    implicitHeight: box.height + 6

    Rectangle {
        id: box

        objectName: "quoteBox"
        width: parent.width
        height: column.implicitHeight + 12
        radius: 6
        color: Theme.tokens.quoteBackground

        // The bar along the start side, following the box's rounded corners there.
        Rectangle {
            anchors.left: parent.left
            width: 12
            height: parent.height
            radius: 6
            color: Theme.tokens.quoteBar
        }
        Rectangle {
            anchors.left: parent.left
            anchors.leftMargin: 3
            width: 9
            height: parent.height
            color: Theme.tokens.quoteBackground
        }
        Column {
            id: column

            anchors.left: parent.left
            anchors.leftMargin: 3 + 10
            y: 6
            width: parent.width - 3 - 20
            Text {
                id: name

                objectName: "quoteName"
                visible: quote.known
                width: Math.min(implicitWidth, column.width)
                x: S.rtl ? column.width - width : 0
                text: quote.known ? (quote.parentMessage.authorName ?? "") : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.ts(13, 600)
                color: Theme.tokens.quoteTitle
            }
            Text {
                id: quoteText

                objectName: "quoteText"
                visible: !quote.sealedParent
                readonly property bool rtl: BubbleParts.rtl(text)

                width: Math.min(implicitWidth, column.width)
                // At the start of the column; its own direction aligns its lines.
                x: S.rtl ? column.width - width : 0
                horizontalAlignment: rtl ? Text.AlignRight : Text.AlignLeft
                text: quote.preview
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                font: Theme.ts(13)
                color: Theme.tokens.quoteText
            }
            SealedText {
                id: sealedLine

                visible: quote.sealedParent
                width: Math.min(implicitWidth, column.width)
                x: S.rtl ? column.width - width : 0
                room: quote.roomId
                body: visible ? (quote.parentMessage.body ?? "") : ""
                color: Theme.tokens.quoteText
                builder: Component {
                    Text {
                        property string plain

                        text: BubbleParts.quotePreview({ "body": plain }, "")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: 2
                        font: Theme.ts(13)
                        color: Theme.tokens.quoteText
                    }
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: quote.opens
            cursorShape: Qt.PointingHandCursor
            onClicked: quote.openParent()
        }
    }
}
