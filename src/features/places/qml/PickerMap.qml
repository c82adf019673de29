pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Places
import Quorel.Ui

// The interactive map: dragged, pinched, double-tapped and wheeled by the user, moved by its
// owner through `map` (moveTo, zoomBy). Tiles of the whole zoom below, drawn larger, a red pin
// whose tip stands on the centre (it lets touches through), the credit, the land colour behind.
// Every report of the centre comes out as moved(lat, lng): after the first frame, at the end of
// each drag or pinch, after each double tap, wheel step and moveTo.
//
//   PickerMap { initialLat: 35.6997; initialLng: 51.338; initialZoom: 11
//               onMoved: (lat, lng) => sheet.setPicked(lat, lng) }
Rectangle {
    id: picker

    property real initialLat
    property real initialLng
    property real initialZoom: 11
    readonly property alias map: mapState
    readonly property string tmpl: Places.mapTileUrl()

    signal moved(real lat, real lng)

    color: "#E8E4DC"
    clip: true

    PickerMapState {
        id: mapState

        onMoved: (lat, lng) => picker.moved(lat, lng)
    }
    Component.onCompleted: {
        mapState.start(initialLat, initialLng, initialZoom)
        mapState.setViewSize(width, height)
    }
    // The first report, once the first frame is on its way.
    Timer {
        interval: 0
        running: true
        onTriggered: mapState.report()
    }
    onWidthChanged: mapState.setViewSize(width, height)
    onHeightChanged: mapState.setViewSize(width, height)

    Repeater {
        model: picker.tmpl === "" ? [] : mapState.tiles

        MapTile {
            required property var modelData

            objectName: "pickerTile"
            x: modelData.left
            y: modelData.top
            width: modelData.size
            height: modelData.size
            source: picker.tmpl
            zoom: modelData.z
            tileX: modelData.x
            tileY: modelData.y
        }
    }
    Icon {
        objectName: "pickerPin"
        x: picker.width / 2 - 22
        y: picker.height / 2 - 44
        name: "location_on"
        size: 44
        color: "#E53935"
    }
    MapCredit {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    DragHandler {
        id: drag

        property vector2d last: Qt.vector2d(0, 0)

        target: null
        onActiveChanged: {
            last = Qt.vector2d(0, 0)
            if (!active)
                mapState.report()
        }
        onTranslationChanged: {
            mapState.pan(translation.x - last.x, translation.y - last.y)
            last = Qt.vector2d(translation.x, translation.y)
        }
    }
    PinchHandler {
        target: null
        onActiveChanged: active ? mapState.beginPinch() : mapState.report()
        onScaleChanged: if (active) mapState.pinch(scale)
    }
    TapHandler {
        onDoubleTapped: mapState.doubleTap()
    }
    WheelHandler {
        // The wheel turned towards the user (a negative angle) is a delta above 0: out.
        onWheel: event => mapState.wheel(-event.angleDelta.y)
    }
}
