pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Pdf

// The pages of the document `viewer` shows, one under the other, drawn in the background by
// PdfPageImages from the document the loader opened. At the default zoom each page is as wide as
// the view allows and at most 5/3 of its width in points; Ctrl + wheel, Ctrl + "+" / "-" / "0"
// and the zoom bar's buttons zoom (features/pdf/pdf_zoom.h), keeping the point under the pointer
// (the view's centre for keys and buttons) where it is, and a page wider than the view scrolls
// sideways. A page is drawn again at the width it is shown at once a zoom has settled; the
// picture drawn before stays until the new one is there. Only the pages near the view are made,
// each asking its own size. Pages are laid out as printed, in either language.
//
//   PdfPages { anchors.fill: parent; viewer: viewerModel }
FocusScope {
    id: pages

    required property PdfViewerModel viewer
    /// The zoom: 1 fits each page to the view's width.
    property real zoom: 1
    /// The widest page made so far, in points (the content is as wide as it at the zoom).
    property real widestPoints: 0
    readonly property alias list: list

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    focus: true
    // The keys come here once the document shows, unless something was opened over the page.
    Component.onCompleted: {
        const route = NavScope.nearestRoute;
        if (!route || Nav.navigator.top === route)
            forceActiveFocus();
    }

    /// Zooms to `next`, keeping the point (`cx`, `cy`) of the view where it is.
    function zoomTo(next, cx, cy) {
        if (next <= 0 || Math.abs(next - zoom) < 1e-6)
            return;
        // The point: the page under it and how far down that page, and how far from the
        // middle of the content (pages are centred in it).
        const y = list.contentY + cy;
        let index = list.indexAt(list.contentWidth / 2, y);
        let fraction = 0;
        if (index < 0)
            index = list.indexAt(list.contentWidth / 2, y + list.spacing); // between two pages
        else
            fraction = (y - list.itemAtIndex(index).y) / Math.max(1, list.itemAtIndex(index).height);
        const fromMiddle = (list.contentX + cx - list.contentWidth / 2) / zoom;
        zoom = next;
        list.forceLayout();
        if (index >= 0) {
            list.positionViewAtIndex(index, ListView.Beginning);
            const page = list.itemAtIndex(index);
            if (page)
                list.contentY = Math.max(list.originY - list.topMargin,
                                         Math.min(page.y + fraction * page.height - cy,
                                                  list.originY + list.contentHeight + list.bottomMargin - list.height));
        }
        list.contentX = Math.max(list.originX, Math.min(fromMiddle * zoom + list.contentWidth / 2 - cx,
                                                        list.originX + list.contentWidth - list.width));
    }
    function zoomBy(steps) {
        zoomTo(viewer.zoomedBy(zoom, steps), list.width / 2, list.height / 2);
    }

    Keys.onShortcutOverride: event => event.accepted = pages.viewer.keyZoom(event.key, event.modifiers, pages.zoom) >= 0
    Keys.onPressed: event => {
        const next = pages.viewer.keyZoom(event.key, event.modifiers, pages.zoom);
        if (next < 0)
            return;
        pages.zoomTo(next, list.width / 2, list.height / 2);
        event.accepted = true;
    }

    ListView {
        id: list

        objectName: "pdfPages"
        anchors.fill: parent
        topMargin: 8
        // The last page scrolls clear of the zoom bar.
        bottomMargin: 8 + zoomBar.height + 16
        spacing: 6
        clip: true
        contentWidth: pages.viewer.contentWidth(width, pages.widestPoints, pages.zoom)
        flickableDirection: Flickable.AutoFlickDirection
        boundsBehavior: Flickable.StopAtBounds
        model: pages.viewer.pageCount

        delegate: Item {
            id: slot

            required property int index
            readonly property size points: pages.viewer.pageSize(index)

            width: list.contentWidth
            height: paper.height
            Component.onCompleted: pages.widestPoints = Math.max(pages.widestPoints, points.width)

            // The page's edge, seen where the page is narrower than the view on a light background.
            Rectangle {
                x: paper.x - 1
                y: -1
                width: paper.width + 2
                height: paper.height + 2
                color: Theme.tokens.border
            }
            Rectangle {
                id: paper

                /// The width the page is drawn at: the width shown, in pixels.
                readonly property int wanted: Math.ceil(width * Screen.devicePixelRatio)
                /// The widths asked of the two pictures (0: none); the second is in front when
                /// `second`. The other one draws the page anew and takes its place once drawn.
                property int firstWidth: 0
                property int secondWidth: 0
                property bool second: false

                objectName: "pdfPage"
                x: (slot.width - width) / 2
                width: pages.viewer.pageWidth(slot.index, list.width, pages.zoom)
                height: slot.points.width > 0 ? width * slot.points.height / slot.points.width : width
                color: "white"

                function draw() {
                    const shown = second ? secondWidth : firstWidth;
                    if (shown === 0) {
                        // Nothing in front yet: it is drawn there.
                        if (second)
                            secondWidth = wanted;
                        else
                            firstWidth = wanted;
                        return;
                    }
                    // The picture behind draws the page anew; none when the one in front has
                    // the width already.
                    const next = shown === wanted ? 0 : wanted;
                    if (second)
                        firstWidth = next;
                    else
                        secondWidth = next;
                }

                // Drawn for the width it is shown at, once that is known; again once a zoom
                // has settled.
                onWantedChanged: {
                    if (firstWidth === 0 && secondWidth === 0)
                        draw();
                    else
                        settle.restart();
                }
                Component.onCompleted: draw()

                Timer {
                    id: settle

                    interval: 150
                    onTriggered: paper.draw()
                }
                Image {
                    objectName: paper.second ? "pdfPageNext" : "pdfPageImage"
                    anchors.fill: parent
                    z: paper.second ? 0 : 1
                    asynchronous: true
                    cache: false
                    sourceSize.width: paper.firstWidth
                    source: paper.firstWidth > 16 ? PdfPageImages.page(pages.viewer.documentKey, slot.index) : ""
                    onStatusChanged: {
                        if (status === Image.Ready && paper.second) {
                            paper.second = false;
                            paper.secondWidth = 0;
                        }
                    }
                }
                Image {
                    objectName: paper.second ? "pdfPageImage" : "pdfPageNext"
                    anchors.fill: parent
                    z: paper.second ? 1 : 0
                    asynchronous: true
                    cache: false
                    sourceSize.width: paper.secondWidth
                    source: paper.secondWidth > 16 ? PdfPageImages.page(pages.viewer.documentKey, slot.index) : ""
                    onStatusChanged: {
                        if (status === Image.Ready && !paper.second && paper.secondWidth > 0) {
                            paper.second = true;
                            paper.firstWidth = 0;
                        }
                    }
                }
            }
        }

        // Ctrl + wheel zooms at the pointer; the wheel alone scrolls.
        WheelHandler {
            target: null
            acceptedModifiers: Qt.ControlModifier
            onWheel: event => {
                const at = list.mapFromItem(null, point.scenePosition);
                pages.zoomTo(pages.viewer.wheelZoom(pages.zoom, event.angleDelta.y), at.x, at.y);
            }
        }
        TapHandler {
            onTapped: pages.forceActiveFocus()
        }

        ScrollBar.vertical: ScrollBar {}
        ScrollBar.horizontal: ScrollBar {}
    }

    // The zoom bar, floating over the pages.
    Rectangle {
        id: zoomBar

        objectName: "pdfZoomBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: zoomRow.width + 8
        height: zoomRow.height + 8
        radius: height / 2
        color: Theme.tokens.card
        border.width: 1
        border.color: Theme.tokens.border

        Shadow {
            anchors.fill: parent
            z: -1
            radius: parent.radius
        }
        Row {
            id: zoomRow

            anchors.centerIn: parent
            spacing: 4

            HeaderIcon {
                objectName: "pdfZoomOut"
                icon: "zoom_out"
                tooltip: S.t("Zoom out", "کوچک‌نمایی")
                enabled: pages.zoom > pages.viewer.minZoom + 1e-6
                opacity: enabled ? 1 : 0.38
                onPressed: pages.zoomBy(-1)
            }
            HeaderIcon {
                objectName: "pdfZoomIn"
                icon: "zoom_in"
                tooltip: S.t("Zoom in", "بزرگ‌نمایی")
                enabled: pages.zoom < pages.viewer.maxZoom - 1e-6
                opacity: enabled ? 1 : 0.38
                onPressed: pages.zoomBy(1)
            }
        }
    }
}
