import QtQuick
import Quorel.Ui
import Quorel.Features.Rooms

Rectangle {
    width: 340
    height: 68
    color: Theme.tokens.background

    RoomTileTexts {
        objectName: "texts"
        x: 10
        y: 10
        width: 320
        height: condensed ? 22 : 48
    }
}
