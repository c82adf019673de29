pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Stories

// The stories above the chats: one horizontally scrolling row, 100 px high, of "My story", the
// other authors and the followed rooms with new posts (StoriesStripModel); with nothing else to
// show, a hint follows "My story". Signed out or as a guest it takes no room at all.
Item {
    id: strip

    /// The strip may show here (the chats list shows it in its "all" folder only).
    property bool active: true
    readonly property alias model: vm

    objectName: "storiesStrip"
    width: parent ? parent.width : 0
    height: visible ? 100 : 0
    visible: active && vm.shown

    StoriesStripModel {
        id: vm
    }

    // Only "My story" is in the row when the hint shows: it follows that circle.
    Text {
        objectName: "storiesHint"
        visible: vm.hint
        anchors.left: parent.left
        anchors.leftMargin: 8 + 76 + 6
        y: 6 + 22
        text: S.t("Add a story for your contacts", "یک استوری برای مخاطبانت بگذار")
        textFormat: Text.PlainText
        color: Theme.tokens.textHint
        font: Theme.ts(13)
    }
    ListView {
        id: row

        objectName: "storiesRow"
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        leftMargin: 8
        rightMargin: 8
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: vm.circles

        // The roles by the model's name: StoryCircle has properties of the same names.
        delegate: StoryCircle {
            id: circle

            required property var model

            objectName: "storyCircle-" + circle.model.key
            label: circle.model.label
            name: circle.model.avatarName
            imageUrl: circle.model.avatarUrl
            hasStories: circle.model.hasStories
            unseen: circle.model.unseen
            plusBadge: circle.model.plusBadge
            newsBadge: circle.model.newsBadge
            onTapped: vm.tap(circle.model.key)
            onLongPressed: vm.longPress(circle.model.key)
        }
    }
}
