import QtQuick
import Quorel.Features.Explore

// The explore tab's place until the explore switch comes: the classic explore grid while the
// server asks for it (`classic`); otherwise nothing, and its owner shows what stands there.
//
//   ExploreClassicSlot { anchors.fill: parent; visible: classic }
Item {
    id: slot

    readonly property bool classic: flag.value

    ExploreClassicFlag {
        id: flag
    }
    Loader {
        anchors.fill: parent
        active: slot.classic
        sourceComponent: ExploreTab {
            reels: false
        }
    }
}
