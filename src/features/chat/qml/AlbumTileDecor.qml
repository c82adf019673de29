pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// What an album tile shows over its picture, made by AlbumGrid only for the tiles that need
// it: a video's blurred preview, a play icon with a soft shadow and its length ("video"); a
// picture's blurred preview until its first frame ("preview"); the broken-picture icon
// ("broken").
Item {
    id: decor

    /// The tile's values (chat::albumTiles).
    required property var tile
    required property string kind

    anchors.fill: parent

    BubbleSection {
        when: decor.kind === "video"

        Item {
            anchors.fill: parent

            BlurredPreview {
                anchors.fill: parent
                attachment: decor.tile.item
            }
            Icon {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 1
                name: "play_arrow"
                size: 44
                color: Qt.rgba(0, 0, 0, 0.35)
            }
            Icon {
                anchors.centerIn: parent
                name: "play_arrow"
                size: 40
                color: "white"
            }
            Rectangle {
                visible: decor.tile.durationText !== ""
                x: decor.LayoutMirroring.enabled ? parent.width - width - 6 : 6
                y: 6
                width: tileDuration.implicitWidth + 10
                height: tileDuration.implicitHeight + 4
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.55)

                Text {
                    id: tileDuration

                    anchors.centerIn: parent
                    LayoutMirroring.enabled: false
                    horizontalAlignment: Text.AlignLeft
                    text: "\u2066" + decor.tile.durationText + "\u2069"
                    textFormat: Text.PlainText
                    font: Theme.ts(11, 500)
                    color: "white"
                }
            }
        }
    }
    BubbleSection {
        when: decor.kind === "preview"

        SoftPreview {
            anchors.fill: parent
            preview: decor.tile.preview
        }
    }
    BubbleSection {
        when: decor.kind === "broken"

        Icon {
            objectName: "brokenPicture"
            anchors.centerIn: parent
            name: "broken_image"
            size: 28
            color: Theme.tokens.textSecondary
        }
    }
}
