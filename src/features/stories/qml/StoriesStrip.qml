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

        delegate: StoryCircle {
            required property string key
            required property string avatarUrl
            required property string avatarName
            required property string label
            required property bool hasStories
            required property bool unseen
            required property bool plusBadge
            required property bool newsBadge

            objectName: "storyCircle-" + key
            name: avatarName
            imageUrl: avatarUrl
            onTapped: vm.tap(key)
            onLongPressed: vm.longPress(key)
        }
        footer: Item {
            width: hint.visible ? hint.implicitWidth + 6 : 0
            height: row.height

            Text {
                id: hint

                objectName: "storiesHint"
                visible: vm.hint
                anchors.left: parent.left
                anchors.leftMargin: 6
                y: 22
                text: S.t("Add a story for your contacts", "یک استوری برای مخاطبانت بگذار")
                textFormat: Text.PlainText
                color: Theme.tokens.textHint
                font: Theme.ts(13)
            }
        }
    }
}
