pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Explore

// The full-screen explore viewer: the posts of an explore feed one per screen in a vertical
// pager on black (at most 640 pixels wide unless full screen). Swipes, the arrow and page keys
// and the wheel move between posts; pulling down on the first post closes it; the top bar holds
// Back and the post menu. While the comments of a page are open the pager takes the top 40 %.
//
//   ExploreViewer { index: 3 }                       // the window's feed
//   ExploreViewer { feed: ownFeed; onPage: post => ... }
//
// Opened as an overlay route named "over" (the classic grid) or placed in the short-video page.
FocusScope {
    id: viewer

    /// The page to open at.
    property int index: 0
    /// An ExploreNotifier, or null for the window's feed.
    property var feed: null
    /// Back walks the address trail (to `backFallback` when it is empty) instead of popping the
    /// navigator: the viewer is the content of a routed page.
    property bool routed: false
    property string backFallback: "/"
    readonly property alias viewerModel: vm
    readonly property alias pager: pager

    /// The viewer settled on `post` half a second ago.
    signal page(var post)

    objectName: "exploreViewer"
    focus: true

    ExploreViewerModel {
        id: vm

        feed: viewer.feed
        index: viewer.index
        pageWidth: pager.width
        pixelRatio: Screen.devicePixelRatio
        onPage: post => viewer.page(post)
        onCloseRequested: viewer.close()
        onStepTo: page => viewer.stepTo(page)
    }

    function close() {
        if (viewer.routed)
            Nav.appBack(viewer.backFallback);
        else
            Nav.pop(viewer);
    }

    function pageY(i) {
        return pager.originY + i * pager.height;
    }

    function settleAt(i) {
        settle.stop();
        stepAnimation.stop();
        // The list keeps its current item in place when it is resized.
        pager.currentIndex = i;
        vm.settled(i);
    }

    function stepTo(i) {
        settle.stop();
        pager.cancelFlick();
        stepAnimation.to = pageY(i);
        stepAnimation.page = i;
        stepAnimation.restart();
    }


    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Item {
        id: frame

        readonly property real limit: vm.fullScreen ? viewer.width : Math.min(640, viewer.width)

        x: (viewer.width - limit) / 2
        y: vm.dragOffset
        width: limit
        height: vm.commentsOpen ? viewer.height * 0.4 : viewer.height
        opacity: vm.pagerOpacity
        Behavior on height { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }

        ListView {
            id: pager

            objectName: "explorePager"
            anchors.fill: parent
            focus: true
            clip: true
            keyNavigationEnabled: false
            model: vm.pages
            // Escape belongs to the viewer, not to the window's navigator; the viewer's keys
            // come before the list's own.
            Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
            Keys.onPressed: event => event.accepted = vm.key(event.key)
            orientation: ListView.Vertical
            // Pulling down on the first page reads the overshoot; the content stays clamped.
            boundsBehavior: Flickable.DragOverBounds
            boundsMovement: Flickable.StopAtBounds
            interactive: !vm.zoomed
            flickDeceleration: 100000
            maximumFlickVelocity: 8000
            // The neighbouring pages are built ahead.
            cacheBuffer: Math.max(0, height * 2)
            reuseItems: false
            onMovementStarted: vm.scrollStarted()
            onMovementEnded: vm.scrollEnded()
            onVerticalOvershootChanged: if (dragging) vm.pulled(verticalOvershoot)
            onContentYChanged: if (height > 0) vm.position = (contentY - originY) / height
            onDraggingChanged: {
                if (dragging) {
                    settle.stop();
                    stepAnimation.stop();
                    return;
                }
                vm.dragEnded();
                const speed = verticalVelocity;
                const target = spring.target(vm.position, speed / Math.max(1, height), vm.count);
                cancelFlick();
                settle.begin(contentY, viewer.pageY(target), speed, target);
            }

            delegate: ExplorePostPage {
                required property int index

                width: pager.width
                height: pager.height
                viewer: vm
                active: index === vm.current && !vm.moving
                near: Math.abs(index - vm.current) < 3
                onZoomChanged: on => vm.zoomed = on
                onTapped: vm.tap()
            }

            // Placed at the opening page once laid out with its posts; a resize (the comments
            // opening) keeps the current page in place.
            property bool placed: false
            function place() {
                if (placed) {
                    if (!moving && !dragging && !settle.running && !stepAnimation.running)
                        contentY = viewer.pageY(vm.current);
                    return;
                }
                const first = Math.max(0, viewer.index);
                // Until the list is laid out as far as that page, a place would be undone.
                if (height <= 0 || count <= first || contentHeight < (first + 1) * height - 1)
                    return;
                placed = true;
                positionViewAtIndex(first, ListView.Beginning);
                // The list may not have made the page's delegate yet: the place is set too.
                contentY = viewer.pageY(first);
                vm.attached = true;
                viewer.settleAt(first);
            }
            onHeightChanged: place()
            onCountChanged: place()
            onContentHeightChanged: if (!placed) place()
            Component.onCompleted: {
                forceActiveFocus();
                place();
            }
        }
        // Every wheel event is the viewer's: the list never wheel-scrolls itself.
        Item {
            anchors.fill: parent

            WheelHandler {
                target: null
                onWheel: event => {
                    const dy = event.pixelDelta.y !== 0 ? -event.pixelDelta.y
                                                        : -event.angleDelta.y / 3;
                    vm.wheel(dy);
                    event.accepted = true;
                }
            }
        }
    }

    // The settle onto a page: a critically damped spring driving contentY.
    ExploreSnap {
        id: spring
    }
    FrameAnimation {
        id: settle

        property int page: 0
        property real started: 0

        function begin(from, to, velocity, target) {
            page = target;
            spring.start(from, to, velocity);
            started = Date.now();
            restart();
        }

        onTriggered: {
            const ms = Date.now() - started;
            if (spring.done(ms)) {
                stop();
                pager.contentY = viewer.pageY(page);
                viewer.settleAt(page);
                return;
            }
            pager.contentY = spring.at(ms);
        }
    }
    NumberAnimation {
        id: stepAnimation

        property int page: 0

        target: pager
        property: "contentY"
        duration: 200
        easing.type: Easing.OutCubic
        onFinished: viewer.settleAt(stepAnimation.page)
    }

    // The top bar: Back and the post menu, left to right.
    Item {
        id: topBar

        objectName: "exploreTopBar"
        visible: vm.topBar
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        x: 12
        y: 8
        width: viewer.width - 24
        height: 40

        ExploreRoundButton {
            objectName: "exploreBack"
            icon: "arrow_back"
            tooltip: S.t("Back", "بازگشت")
            onClicked: vm.close()
        }
        ExploreRoundButton {
            objectName: "exploreMore"
            visible: vm.hasMenu
            anchors.right: parent.right
            icon: "more_vert"
            tooltip: S.t("More", "بیشتر")
            onClicked: vm.menu()
        }
    }
}
