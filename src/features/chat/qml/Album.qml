pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// The pictures and videos of one message as a grid 325 wide: rows of 1 to 3 tiles, 2 pixels
// apart, each tile as wide as its picture's ratio asks of the row (Attachments.album); the
// grid's outer corners are rounded (8). Tapping a tile opens the media viewer on its item.
// Right to left, the first tile of a row stands at the right. A picture tile is its
// placeholder surface and one NetPicture; a video's preview and icons and the broken-picture
// icon are made only for the tiles that show them.
//
//   Album { items: bubble.album; roomId: message.roomId; seq: message.seq; authorName: bubble.name }
Item {
    id: album

    /// The album's attachment maps, in message order.
    property var items: []
    property var roomId
    property var seq
    property string authorName
    readonly property var grid: Attachments.album(items ?? [], S.localeName)
    readonly property real natural: grid.width

    objectName: "album"
    implicitWidth: grid.width
    implicitHeight: grid.height

    Item {
        id: tiles

        anchors.fill: parent
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: RoundMask {
            radius: 8
        }

        Repeater {
            model: album.grid.tiles

            Rectangle {
                id: tile

                required property var modelData
                readonly property bool video: modelData.video

                objectName: "albumTile"
                x: album.LayoutMirroring.enabled ? album.width - modelData.x - modelData.width
                                                 : modelData.x
                y: modelData.y
                width: modelData.width
                height: modelData.height
                color: tile.video && tile.modelData.preview === "" ? "black" : Theme.tokens.surfaceMuted

                // A picture, decoded for 325 pixels like a single one.
                NetPicture {
                    id: tilePicture

                    anchors.fill: parent
                    url: tile.video ? "" : tile.modelData.url
                    decodeFor: 325
                }
                // Until the picture's first frame, its blurred preview.
                BubbleSection {
                    when: !tile.video && !tilePicture.ready && tile.modelData.preview !== ""

                    SoftPreview {
                        anchors.fill: parent
                        preview: tile.modelData.preview
                    }
                }
                BubbleSection {
                    when: !tile.video && (tilePicture.failed || tile.modelData.url === "")

                    Icon {
                        objectName: "brokenPicture"
                        anchors.centerIn: parent
                        name: "broken_image"
                        size: 28
                        color: Theme.tokens.textSecondary
                    }
                }
                // A video: its blurred preview, a play icon with a soft shadow, its length.
                BubbleSection {
                    when: tile.video

                    Item {
                        anchors.fill: parent

                        BlurredPreview {
                            anchors.fill: parent
                            attachment: tile.modelData.item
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
                            visible: tile.modelData.durationText !== ""
                            x: album.LayoutMirroring.enabled ? parent.width - width - 6 : 6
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
                                text: "\u2066" + tile.modelData.durationText + "\u2069"
                                textFormat: Text.PlainText
                                font: Theme.ts(11, 500)
                                color: "white"
                            }
                        }
                    }
                }
            }
        }
    }
    // One handler for the whole grid: the tile under the pointer opens.
    TapHandler {
        onTapped: eventPoint => {
            const index = Attachments.albumTileAt(album.items ?? [], eventPoint.position.x, eventPoint.position.y,
                                                  album.LayoutMirroring.enabled)
            const tile = index >= 0 ? album.grid.tiles[index] : undefined
            if (tile)
                Attachments.open(tile.item, tile.url, album.roomId, album.seq, album.authorName, album)
        }
    }
}
