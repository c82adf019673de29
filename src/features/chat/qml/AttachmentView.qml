pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Audio
import Quorel.Features.Chat

// One attachment of a message, drawn by the view its type asks for (Attachments.view): a
// picture, a video (inside a room), a voice note or music file on the player's voice card, or
// the card of any other file. Pictures and videos open the media viewer when tapped.
//
//   AttachmentView { attachment: modelData; ownColours: bubble.ownColours; authorName: bubble.name
//                    roomId: message.roomId; seq: message.seq }
Item {
    id: view

    /// The attachment map as the server sends it.
    property var attachment: ({})
    property bool ownColours: false
    /// A file's card is drawn over a dark ground whatever the theme.
    property bool darkGround: false
    property string authorName
    /// The message's room and seq; undefined outside a room.
    property var roomId
    property var seq
    readonly property var choice: Attachments.view(attachment ?? {}, roomId, seq, authorName,
                                                   ownColours, S.localeName)
    readonly property string kind: choice.kind
    /// Its own width (the bubble's column is as wide as its widest section).
    readonly property real natural: kind === "audio" ? 280 : 325

    function open() {
        Attachments.open(view.choice.attachment, view.choice.url, view.roomId, view.seq, view.authorName,
                         view)
    }

    objectName: "attachmentView"
    implicitWidth: natural
    implicitHeight: kind === "image" || kind === "video" ? choice.height
                  : kind === "audio" ? voiceHeight : fileHeight

    property real voiceHeight: 42
    property real fileHeight: 56

    // Only the view of its kind is made.
    BubbleSection {
        when: view.kind === "image"

        ImageAttachment {
            x: view.LayoutMirroring.enabled ? view.width - width : 0
            width: 325
            height: view.choice.height
            url: view.choice.url
            preview: view.choice.preview
            opens: view.choice.opens
            onTapped: view.open()
        }
    }
    BubbleSection {
        when: view.kind === "video"

        VideoAttachment {
            x: view.LayoutMirroring.enabled ? view.width - width : 0
            width: 325
            height: view.choice.height
            attachment: view.choice.attachment
            preview: view.choice.preview
            durationText: view.choice.durationText
            onTapped: view.open()
        }
    }
    BubbleSection {
        when: view.kind === "audio"

        VoiceCard {
            id: card

            objectName: "attachmentVoice"
            x: view.LayoutMirroring.enabled ? view.width - width : 0
            track: view.choice.track
            mine: view.ownColours
            name: view.choice.cardName
            queue: view.choice.queued ? Attachments.audioRun(view.roomId, view.seq, card) : null
            onImplicitHeightChanged: view.voiceHeight = implicitHeight
            Component.onCompleted: view.voiceHeight = implicitHeight
        }
    }
    // Any other file: its card, with its download.
    BubbleSection {
        when: view.kind === "file"

        FileCard {
            objectName: "attachmentFile"
            width: 325
            x: view.LayoutMirroring.enabled ? view.width - width : 0
            downloadKey: view.choice.downloadKey
            name: view.choice.name
            mime: view.choice.mime
            url: view.choice.url
            size: view.choice.size
            roomId: view.roomId ?? 0
            ownColours: view.ownColours
            darkGround: view.darkGround
            onImplicitHeightChanged: view.fileHeight = implicitHeight
            Component.onCompleted: view.fileHeight = implicitHeight
        }
    }
}
