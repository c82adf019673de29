pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Stories

// Stories full screen: one page per author, paged left to right in every language; the
// current author's stories one after another under a segmented progress bar. A tap on the left
// two fifths goes back, elsewhere forward; a press holds; Escape closes and the arrow keys
// move (never mirrored); a drag down of more than 120 pixels, or a flick, closes. The viewer
// is a column 9/16 of the height wide on a wide window, on black.
//
// Opened by openStories (story_viewer_model.h) with `input`.
FocusScope {
    id: viewer

    property var input
    readonly property alias model: vm

    objectName: "storyViewer"
    focus: true

    StoryViewerModel {
        id: vm

        input: viewer.input
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // The viewer takes the keyboard, and the first story starts once it has been drawn.
    Timer {
        id: opening

        interval: 0
        onTriggered: {
            viewer.forceActiveFocus();
            vm.open();
        }
    }
    Component.onCompleted: opening.start()

    Connections {
        target: vm

        function onCloseRequested() {
            Nav.close(viewer);
        }
        function onSlideRequested(page, ms) {
            slide.to = page * pager.width;
            slide.page = page;
            slide.duration = ms;
            slide.restart();
        }
    }

    // Escape belongs to the viewer, not to the window's navigator.
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
    Keys.onPressed: event => event.accepted = vm.key(event.key)

    Item {
        id: column

        objectName: "storyColumn"
        anchors.horizontalCenter: parent.horizontalCenter
        width: vm.columnWidth(viewer.width, viewer.height)
        height: parent.height
        opacity: vm.dragOpacity
        transform: Translate {
            y: vm.dragDistance
        }

        ListView {
            id: pager

            objectName: "storyPager"
            anchors.fill: parent
            LayoutMirroring.enabled: false
            orientation: ListView.Horizontal
            layoutDirection: Qt.LeftToRight
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            boundsBehavior: Flickable.StopAtBounds
            interactive: !vm.zooming
            clip: true
            model: vm.groupCount
            currentIndex: vm.group
            onMovementEnded: vm.pageSettled(Math.round(contentX / Math.max(1, width)))

            NumberAnimation {
                id: slide

                property int page: 0

                target: pager
                property: "contentX"
                easing.type: Easing.OutCubic
                onFinished: vm.pageSettled(slide.page)
            }

            delegate: Item {
                id: page

                required property int index
                readonly property bool current: index === vm.group
                readonly property var story: vm.revision >= 0
                                             ? vm.storyAt(index, vm.indexOf(index)) : ({})

                width: pager.width
                height: pager.height

                Column {
                    anchors.fill: parent

                    Item {
                        id: area

                        width: parent.width
                        height: parent.height - 14 - 68

                        PinchZoom {
                            anchors.fill: parent
                            onZooming: on => vm.setZooming(on)

                            StoryFrame {
                                id: frame

                                anchors.fill: parent
                                story: page.story
                                playerReady: page.current && vm.playerReady
                                videoAspect: page.current ? vm.videoAspect : 0
                                Component.onCompleted: {
                                    if (page.current)
                                        vm.setVideoOutput(frame.videoOutput);
                                }
                            }
                        }
                        StoryPressArea {
                            anchors.fill: parent
                            enabled: page.current
                            viewer: vm
                        }
                        StoryTopBar {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            visible: page.current
                            viewer: vm
                        }
                        Rectangle {
                            objectName: "storyDim"
                            anchors.fill: parent
                            color: "black"
                            opacity: vm.typing ? 0.45 : 0
                            visible: opacity > 0

                            Behavior on opacity {
                                NumberAnimation {
                                    duration: 150
                                }
                            }
                            TapHandler {
                                enabled: vm.typing
                                onTapped: {
                                    vm.setTyping(false);
                                    viewer.forceActiveFocus();
                                }
                            }
                        }
                        Rectangle {
                            objectName: "storyCaption"
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: caption.implicitHeight + 48
                            visible: page.current && (page.story.caption ?? "") !== ""
                                     && (page.story.image || page.story.video)
                            gradient: Gradient {
                                GradientStop {
                                    position: 0
                                    color: "transparent"
                                }
                                GradientStop {
                                    position: 1
                                    color: Qt.rgba(0, 0, 0, 0.7)
                                }
                            }

                            Text {
                                id: caption

                                anchors.bottom: parent.bottom
                                anchors.bottomMargin: 16
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: parent.width - 32
                                text: page.story.caption ?? ""
                                textFormat: Text.PlainText
                                color: "white"
                                font: Theme.ts(16)
                                wrapMode: Text.Wrap
                                horizontalAlignment: Text.AlignHCenter
                            }
                        }
                    }
                    Item {
                        width: parent.width
                        height: 14

                        VideoSeek {
                            anchors.fill: parent
                            visible: page.current && page.story.video === true
                                     && vm.player !== null
                            player: page.current ? vm.player : null
                            onScrub: on => vm.pause(on)
                        }
                    }
                    StoryBottomBar {
                        objectName: "storyBottomBar"
                        width: parent.width
                        height: 68
                        visible: page.current
                        viewer: vm
                        focusHome: column.parent
                    }
                }
            }
        }
    }
}
