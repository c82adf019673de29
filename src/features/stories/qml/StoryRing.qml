import QtQuick
import Quorel.Ui
import Quorel.Features.Stories

// An avatar that may carry a story ring: without stories the avatar alone, centred in the
// square; with stories a ring round it (the sweep gradient while something is unseen, thin
// grey otherwise) and a gap of the page's colour between the ring and the avatar.
//
//   StoryRing { size: 68; name: person.name; imageUrl: person.avatarUrl
//               hasStories: true; unseen: !allSeen }
Item {
    id: ring

    property real size: 68
    property bool unseen: false
    property bool hasStories: false
    property string name
    property string imageUrl
    /// The colour under the ring, which the gap shows.
    property color ground: Theme.tokens.background
    /// False where the caller draws its own avatar inside the ring (of avatarSize at most).
    property bool avatarShown: true
    readonly property real ringWidth: hasStories ? (unseen ? 2.4 : 1.6) : 0
    readonly property real avatarSize: hasStories ? size - 2 * (ringWidth + 2.2) : size

    implicitWidth: size
    implicitHeight: size

    StoryRingPaint {
        objectName: "storyRingPaint"
        anchors.centerIn: parent
        width: ring.size
        height: ring.size
        visible: ring.hasStories
        unseen: ring.unseen
        accent: Theme.tokens.accent
        seenColor: Theme.tokens.textHint
        gapColor: ring.ground
    }
    Avatar {
        anchors.centerIn: parent
        visible: ring.avatarShown
        size: ring.avatarSize
        name: ring.name
        imageUrl: ring.imageUrl
    }
}
