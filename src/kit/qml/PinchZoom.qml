import QtQuick
import Quorel.Ui
import Quorel.Kit

// Lets the user look closer at a picture with two fingers: the content scales (1 to 4 times)
// and follows the fingers, then springs back when they lift. Taps still reach the content.
//
//   PinchZoom { anchors.fill: parent; onZooming: on => viewer.locked = on; Image { ... } }
Item {
    id: zoom

    default property alias content: inner.data
    signal zooming(bool zooming)

    PinchZoomArea {
        id: area

        anchors.fill: parent
        onZoomingChanged: on => zoom.zooming(on)
    }
    Item {
        id: inner

        anchors.fill: parent
        // origin + pan + scale × (p − origin)
        transform: [
            Scale {
                origin.x: area.origin.x
                origin.y: area.origin.y
                xScale: area.zoom
                yScale: area.zoom
            },
            Translate {
                x: area.pan.x
                y: area.pan.y
            }
        ]
    }
}
