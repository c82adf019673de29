import QtQuick
import Quorel.Features.Chat
import Quorel.Ui
import Quorel.Text

// The body of a secret chat's message, stored sealed: the opened text drawn by `builder`
// (at once when it is already known), else a lock and "not readable" line while it opens or
// when it cannot be opened on this device. The sealed form itself is never drawn.
//
//   SealedText { room: chat.roomId; body: model.body; color: textColour
//                builder: Component { MessageText { property string plain; body: plain } } }
Item {
    id: sealed

    property double room
    property string body
    property color color: Theme.tokens.text
    property color linkColor: Theme.tokens.peerBubbleLink
    property real size: 15
    /// Draws the opened text: a view with a `plain` property; without one, a MessageText.
    property Component builder: null

    readonly property bool opened: opener.status === "opened"
    property SealedTextModel opener: SealedTextModel {
        room: sealed.room
        body: sealed.body
    }

    // As wide as the text wants unwrapped (it wraps within the width given). The opened text's
    // own width is what it is given, so its natural width is what it wants.
    implicitWidth: !opened ? 20 + notReadableText.implicitWidth : builder ? loader.implicitWidth
                                                                 : plainText.naturalWidth
    implicitHeight: !opened ? notReadable.implicitHeight : builder ? loader.implicitHeight
                                                                   : plainText.implicitHeight

    MessageText {
        id: plainText

        visible: sealed.opened && !sealed.builder
        width: Math.min(naturalWidth, sealed.width)
        body: visible ? sealed.opener.text : ""
        color: sealed.color
        linkColor: sealed.linkColor
        size: sealed.size
    }
    Loader {
        id: loader

        width: sealed.width
        active: sealed.opened && !!sealed.builder
        sourceComponent: sealed.builder
        onLoaded: item.plain = Qt.binding(() => sealed.opener.text)
    }
    Row {
        id: notReadable

        objectName: "sealedNotReadable"
        visible: !sealed.opened
        spacing: 4
        opacity: 0.7

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "lock"
            size: 16
            color: sealed.color
        }
        Text {
            id: notReadableText

            anchors.verticalCenter: parent.verticalCenter
            text: S.t("Encrypted message (not readable on this device)",
                      "پیام رمزنگاری‌شده (روی این دستگاه خوانا نیست)")
            textFormat: Text.PlainText
            font.italic: true
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: sealed.color
            wrapMode: Text.Wrap
            width: Math.min(implicitWidth, Math.max(40, sealed.width - 20))
        }
    }
}
