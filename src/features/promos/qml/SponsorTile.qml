import QtQuick
import Quorel.Ui
import Quorel.Features.Promos

// The sponsored room in the chats list: its picture, name and badge with the "Sponsored" chip,
// the second line unless condensed (SponsorCard). A tap opens it; a right click (or a long press
// on narrow windows) dismisses it when it may be dismissed.
Item {
    id: tile

    property bool active: false
    property bool condensed: false
    readonly property bool shown: sponsor.shown

    objectName: "sponsorTile"
    width: parent ? parent.width : 360
    height: shown ? (condensed ? 60 : 70) + 8 : 0
    visible: shown

    SponsorModel {
        id: sponsor

        active: tile.active
        persian: S.rtl
    }

    // Made only while a sponsored room shows: the chats list opens with the home screen.
    Loader {
        anchors.fill: parent
        active: tile.shown
        source: active ? "SponsorCard.qml" : ""
        onLoaded: {
            item.name = Qt.binding(() => sponsor.name)
            item.avatar = Qt.binding(() => sponsor.avatar)
            item.verified = Qt.binding(() => sponsor.verified)
            item.secondLine = Qt.binding(() => sponsor.secondLine)
            item.condensed = Qt.binding(() => tile.condensed)
            item.tapped.connect(sponsor.tap)
            item.dismissed.connect(sponsor.dismiss)
        }
    }
}
