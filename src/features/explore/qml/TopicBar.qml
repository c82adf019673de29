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
    readonly property alias list: scroller
    readonly property bool revealing: slide.running

    signal picked(string key)

    implicitHeight: 46

    TopicBarModel {
        id: vm

        selected: bar.selected
        firstLabel: bar.firstLabel
    }

    // Scrolls the selected chip to the middle (as far as the row's ends allow).
    function reveal(animated: bool) {
        // The row places its chips when the frame is drawn; they are needed placed now.
        row.forceLayout();
        const index = vm.selectedIndex;
        const chip = index >= 0 ? chips.itemAt(index) : null;
        if (!chip || scroller.width <= 0)
            return;
        const most = Math.max(0, scroller.contentWidth - scroller.width);
        const to = Math.max(0, Math.min(most, row.x + chip.x + chip.width / 2 - scroller.width / 2));
        if (slide.running && slide.to === to)
            return;
        slide.stop();
        if (!animated || scroller.contentX === to) {
            scroller.contentX = to;
            return;
        }
        slide.from = scroller.contentX;
        slide.to = to;
        slide.start();
    }

    // The first reveal is at once; a selection changed after the start animates.
    property bool started: false
    property bool animateNext: false
    onSelectedChanged: {
        animateNext = started;
        after.restart();
    }
    Component.onCompleted: {
        started = true;
        after.restart();
    }

    // After the frame's layout: the chips are placed before the row is scrolled.
    Timer {
        id: after

        interval: 0
        onTriggered: bar.reveal(bar.animateNext)
    }

    NumberAnimation {
        id: slide

        target: scroller
        property: "contentX"
        duration: 250
        easing.type: Easing.OutCubic
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        // A row narrower than the bar starts at the reading side.
        contentWidth: Math.max(width, row.width + 24)
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // A new width keeps the selection in view, without animating.
        onWidthChanged: if (!slide.running) after.restart()

        Row {
            id: row

            x: effectiveLayoutDirection === Qt.RightToLeft ? scroller.contentWidth - width - 12 : 12
            height: parent.height
            spacing: 6
            // Chips that change width (their labels laid out, the selection's weight) move
            // the selected one: it is revealed again.
            onWidthChanged: if (!slide.running) after.restart()

            Repeater {
                id: chips

                model: vm.chips

                delegate: Rectangle {
                    id: chip

                    required property string key
                    required property string label
                    required property bool selected

                    objectName: "topic-" + key
                    y: (row.height - height) / 2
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
                        font: Theme.ts(14, chip.selected ? 700 : 500)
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
    }
}
