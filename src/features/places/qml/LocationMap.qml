pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Places
import Quorel.Ui

// A still map picture centred on a place: the tiles that meet its size (laid out by Places,
// wrapping around the date line), a red pin whose tip stands on the centre or, with a radius,
// a circle of that many metres, and the tiles' credit in the bottom end corner, over the land
// colour.
//
//   LocationMap { width: 280; height: 170; lat: 35.6997; lng: 51.338; zoom: 16 }
//   LocationMap { anchors.fill: parent; lat: p.lat; lng: p.lng; zoom: 14; radius: 400 }
Rectangle {
    id: map

    property real lat
    property real lng
    property int zoom: 16
    /// Metres around the place; 0 draws the pin instead.
    property real radius: 0
    readonly property string tmpl: Places.mapTileUrl()
    readonly property var tiles: tmpl === "" ? [] : Places.layout(lat, lng, zoom, width, height)

    color: "#E8E4DC"
    clip: true

    Repeater {
        model: map.tiles

        MapTile {
            required property var modelData

            objectName: "mapTile"
            x: modelData.left
            y: modelData.top
            width: 256
            height: 256
            source: map.tmpl
            zoom: modelData.z
            tileX: modelData.x
            tileY: modelData.y
        }
    }
    Rectangle {
        readonly property real r: map.radius > 0 ? Places.radiusPixels(map.lat, map.zoom, map.radius) : 0

        objectName: "mapCircle"
        visible: map.radius > 0
        x: map.width / 2 - r
        y: map.height / 2 - r
        width: 2 * r
        height: 2 * r
        radius: r
        color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.18)
        border.width: 2
        border.color: Theme.tokens.accent
    }
    Item {
        objectName: "mapPin"
        visible: map.radius <= 0
        x: map.width / 2 - 20
        y: map.height / 2 - 40
        width: 40
        height: 40

        Icon {
            y: 2
            name: "location_on"
            size: 40
            color: "#000000"
            opacity: 0.35
        }
        Icon {
            name: "location_on"
            size: 40
            color: "#E53935"
        }
    }
    MapCredit {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
