import QtQuick
import Quorel.Features.Places
import Quorel.Ui

// A place in a message or post: its map picture at zoom 16, the size it is given, with
// rounded corners; a tap opens the place in the outside web map.
//
//   LocationCard { width: 280; height: 170; lat: place.lat; lng: place.lng; label: text }
Item {
    id: card

    property real lat
    property real lng
    property string label

    implicitWidth: 280
    implicitHeight: 170
    Accessible.role: Accessible.Button
    Accessible.name: label !== "" ? label : S.t("Location", "موقعیت")

    LocationMap {
        anchors.fill: parent
        lat: card.lat
        lng: card.lng
        zoom: 16
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: RoundMask {
            radius: 14
        }
    }
    TapHandler {
        onTapped: Places.openPlace(card.lat, card.lng, card.label)
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
