pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// The row of topic chips above the For you timeline, the Communities section and a topic's
// communities: the empty key first ("Picked", or `firstLabel`), the user's interests, then the
// other topics. A tap calls `picked` with the chip's key (also for the selected chip). The
// selected chip is scrolled to the middle once laid out: at once when the bar starts, over
// 250 ms after `selected` changes; a key the bar does not list moves nothing.
//
//   TopicBar { selected: page.topic; onPicked: key => page.topic = key }
Item {
    id: bar

    property string selected
    property string firstLabel
    readonly property alias model: vm
    readonly property alias list: row
    readonly property bool revealing: slide.running

    signal picked(string key)

    implicitHeight: 46

    TopicBarModel {
        id: vm

        selected: bar.selected
        firstLabel: bar.firstLabel
    }

    // Scrolls the selected chip to the middle; the list places it to find where that is.
    function reveal(animated: bool) {
        const index = vm.selectedIndex;
        if (index < 0 || row.width <= 0 || !row.itemAtIndex(index))
            return;
        slide.stop();
        const from = row.contentX;
        row.positionViewAtIndex(index, ListView.Center);
        const to = row.contentX;
        if (!animated || from === to) {
            row.contentX = to;
            return;
        }
        row.contentX = from;
        slide.from = from;
        slide.to = to;
        slide.start();
    }

    property bool animateNext: false
    onSelectedChanged: {
        animateNext = true;
        after.restart();
    }
    Component.onCompleted: {
        animateNext = false;
        after.restart();
    }

    // After the frame's layout: the chips are placed before the list is scrolled.
    Timer {
        id: after

        interval: 0
        onTriggered: bar.reveal(bar.animateNext)
    }

    NumberAnimation {
        id: slide

        target: row
        property: "contentX"
        duration: 250
        easing.type: Easing.OutCubic
    }

    ListView {
        id: row

        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: 12
        rightMargin: 12
        spacing: 6
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: vm.chips
        onWidthChanged: after.restart()

        delegate: Rectangle {
            id: chip

            required property string key
            required property string label
            required property bool selected

            objectName: "topic-" + key
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            width: text.implicitWidth + 26
            height: 30
            radius: 15
            color: selected ? Qt.alpha(Theme.tokens.accent, 0.16) : "transparent"
            Behavior on color {
                ColorAnimation {
                    duration: 180
                }
            }

            Text {
                id: text

                anchors.centerIn: parent
                text: chip.label
                textFormat: Text.PlainText
                font: Theme.ts(14, chip.selected ? Font.Bold : Font.Medium)
                color: chip.selected ? Theme.tokens.accent : Theme.tokens.textSecondary
                Behavior on color {
                    ColorAnimation {
                        duration: 180
                    }
                }
            }
            TapHandler {
                onTapped: bar.picked(chip.key)
            }
        }
    }
}
