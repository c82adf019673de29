import QtQuick
import Quorel.Ui

// The card over a previewed room's messages, centred: the picture (initials without one), the
// name, "@" and the public name (left to right, in the accent colour), the audience line and
// the description. Every text is the server's, shown as plain text.
//
//   PreviewCard { width: list.width; name: vm.name; username: vm.username; avatarUrl: vm.avatarUrl
//                 audience: vm.audience; description: vm.description }
Item {
    id: card

    property string name
    property string username
    property string avatarUrl
    property string audience
    property string description

    objectName: "previewCard"
    implicitHeight: column.implicitHeight + 48

    Column {
        id: column

        x: 24
        y: 24
        width: parent.width - 48
        spacing: 6

        Avatar {
            anchors.horizontalCenter: parent.horizontalCenter
            name: card.name
            imageUrl: card.avatarUrl
            size: 84
        }
        Item { width: 1; height: 6 }
        Text {
            objectName: "previewName"
            width: parent.width
            text: card.name
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.ts(22, 700)
            color: Theme.tokens.textHeading
        }
        Text {
            objectName: "previewHandle"
            visible: card.username !== ""
            width: parent.width
            text: "@" + card.username
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            // A handle reads left to right in either language.
            LayoutMirroring.enabled: false
            font: Theme.ts(15)
            color: Theme.tokens.accent
        }
        Text {
            objectName: "previewAudience"
            width: parent.width
            text: card.audience
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font: Theme.ts(14)
            color: Theme.tokens.textSecondary
        }
        Text {
            objectName: "previewDescription"
            visible: card.description !== ""
            width: parent.width
            topPadding: 6
            text: card.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.ts(15)
            color: Theme.tokens.text
        }
    }
}
