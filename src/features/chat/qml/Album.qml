pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// The pictures and videos of one message as a grid 325 wide: rows of 1 to 3 tiles, 2 pixels
// apart, each tile as wide as its picture's ratio asks of the row (the album rules); the
// grid's outer corners are rounded (8). Tapping a tile opens the media viewer on its item.
// Right to left, the first tile of a row stands at the right. The tiles are one AlbumGrid;
// a video's preview and icons, a picture's preview and the broken-picture icon are made only
// for the tiles that show them (AlbumTileDecor).
//
//   Album { items: bubble.album; roomId: message.roomId; seq: message.seq; authorName: bubble.name }
Item {
    id: album

    /// The album's attachment maps, in message order.
    property var items: []
    property var roomId
    property var seq
    property string authorName
    readonly property real natural: tiles.implicitWidth

    objectName: "album"
    implicitWidth: tiles.implicitWidth
    implicitHeight: tiles.implicitHeight

    AlbumGrid {
        id: tiles

        anchors.fill: parent
        items: album.items
        mirrored: album.LayoutMirroring.enabled
        surface: Theme.tokens.surfaceMuted
        decoration: AlbumTileDecor {}
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: RoundMask {
            radius: 8
        }
    }
    // One handler for the whole grid: the tile under the pointer opens.
    TapHandler {
        onTapped: eventPoint => {
            const tile = tiles.tileAt(eventPoint.position.x, eventPoint.position.y)
            if (tile.item !== undefined)
                Attachments.open(tile.item, tile.url, album.roomId, album.seq, album.authorName, album)
        }
    }
}
