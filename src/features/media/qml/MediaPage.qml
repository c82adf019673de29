import QtQuick
import Quorel.Features.Media

// One page of the viewer's pager: a video page for a video, a picture page for anything else.
//
//   MediaPage { url: address; video: true; attachment: a; current: true; full: vm.full }
Item {
    id: slot

    required property string url
    required property bool video
    required property var attachment
    property bool current: false
    property bool full: false
    /// A zoomed picture pans instead of paging.
    readonly property bool zoomed: !!(loader.item as ImagePage)?.zoomed
    signal toggleFull

    Loader {
        id: loader

        anchors.fill: parent
        sourceComponent: slot.video ? videoPage : imagePage
    }
    Component {
        id: imagePage

        // Built in this file's context, where `slot` is in scope.
        ImagePage {
            url: slot.url // qmllint disable unqualified
            attachment: slot.attachment // qmllint disable unqualified
        }
    }
    Component {
        id: videoPage

        VideoPage {
            url: slot.url // qmllint disable unqualified
            attachment: slot.attachment // qmllint disable unqualified
            active: slot.current // qmllint disable unqualified
            full: slot.full // qmllint disable unqualified
            onToggleFull: slot.toggleFull() // qmllint disable unqualified
        }
    }
}
