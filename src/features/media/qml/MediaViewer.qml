import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Media

// The media viewer over the whole window: a pager of pictures and videos (always laid out left
// to right; reversed for a right-to-left gallery), the top bar (close, title and date, counter,
// Download, Forward), the paging arrows on a wide window, and its keys: Escape leaves full mode
// or closes, the arrow keys page, Space plays or pauses the current video. Full mode hides the
// top bar and the arrows.
//
// Opened by openMediaViewer (features/media/media_viewer.h) with `items`, `initial`, `rtl`.
FocusScope {
    id: viewer

    property var items
    property int initial: 0
    property bool rtl: false
    readonly property alias model: vm
    readonly property alias pager: pager

    objectName: "mediaViewer"
    focus: true

    function go(step) {
        const target = vm.target(step);
        if (target >= 0)
            pager.currentIndex = target;
    }

    MediaViewerModel {
        id: vm

        items: viewer.items
        initial: viewer.initial
        rtl: viewer.rtl
    }

    // Escape belongs to the viewer (full mode first), not to the window's navigator.
    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
    Keys.onPressed: event => {
        const result = vm.key(event.key, event.isAutoRepeat);
        if (result === -2)
            Nav.close(viewer);
        else if (result >= 0)
            pager.currentIndex = result;
        event.accepted = event.key === Qt.Key_Escape || event.key === Qt.Key_Left
                         || event.key === Qt.Key_Right || event.key === Qt.Key_Space;
    }

    ListView {
        id: pager

        objectName: "mediaPager"
        anchors.fill: parent
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        orientation: ListView.Horizontal
        layoutDirection: vm.rtl ? Qt.RightToLeft : Qt.LeftToRight
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 220
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 0
        reuseItems: false
        // A zoomed picture pans instead of paging.
        property bool pageZoomed: false
        interactive: !pageZoomed
        model: vm.model
        // Until it stands at the first page, the pager's index says nothing.
        property bool placed: false
        onCurrentIndexChanged: if (placed) vm.index = currentIndex

        // The delegate is built in this file's context, where `pager` and `vm` are in scope.
        delegate: MediaPage {
            width: pager.width // qmllint disable unqualified
            height: pager.height // qmllint disable unqualified
            current: ListView.isCurrentItem
            full: vm.full // qmllint disable unqualified
            onToggleFull: vm.toggleFull() // qmllint disable unqualified
            onZoomedChanged: if (current) pager.pageZoomed = zoomed // qmllint disable unqualified
            onCurrentChanged: if (current) pager.pageZoomed = zoomed // qmllint disable unqualified
        }

        Component.onCompleted: {
            const first = vm.index;
            currentIndex = first;
            positionViewAtIndex(first, ListView.Beginning);
            placed = true;
        }
    }

    // The top bar, in the interface's direction.
    Rectangle {
        objectName: "viewerTopBar"
        visible: !vm.full
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: topRow.height + 6 + 10
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.54) }
            GradientStop { position: 1; color: "transparent" }
        }

        Row {
            id: topRow

            x: 8
            y: 6
            width: parent.width - 16
            spacing: 0

            ViewerButton {
                id: closeButton

                objectName: "viewerClose"
                icon: "close"
                tooltip: S.t("Close", "بستن")
                onPressed: Nav.close(viewer)
            }
            Item { width: 4; height: 1 }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: topRow.width - closeButton.width - 4 - counter.width - download.width
                       - (forward.visible ? forward.width : 0)

                Text {
                    objectName: "viewerTitle"
                    width: parent.width
                    text: vm.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(14, 600)
                    color: "white"
                }
                Text {
                    objectName: "viewerDate"
                    visible: vm.dateLine !== ""
                    width: parent.width
                    text: vm.dateLine
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(12)
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
            }
            Text {
                id: counter

                objectName: "viewerCounter"
                visible: vm.count > 1
                width: visible ? implicitWidth + 8 : 0
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: vm.counter
                textFormat: Text.PlainText
                font: Theme.ts(13)
                color: Qt.rgba(1, 1, 1, 0.7)
            }
            ViewerButton {
                id: download

                objectName: "viewerDownload"
                icon: "download"
                tooltip: S.t("Download", "دانلود")
                onPressed: vm.download()
            }
            ViewerButton {
                id: forward

                objectName: "viewerForward"
                visible: vm.forwardable
                icon: "shortcut"
                tooltip: S.t("Forward", "بازارسال")
                onPressed: vm.forward()
            }
        }
    }

    ViewerArrow {
        objectName: "viewerLeftArrow"
        visible: Nav.isWide && !vm.full && vm.hasLeft
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        icon: "chevron_left"
        tooltip: vm.leftTooltip
        onPressed: viewer.go(vm.leftStep)
    }
    ViewerArrow {
        objectName: "viewerRightArrow"
        visible: Nav.isWide && !vm.full && vm.hasRight
        x: viewer.width - width
        anchors.verticalCenter: parent.verticalCenter
        icon: "chevron_right"
        tooltip: vm.rightTooltip
        onPressed: viewer.go(vm.rightStep)
    }

    Component.onCompleted: forceActiveFocus()
}
