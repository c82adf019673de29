pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Features.Pdf

// The pages of the document `viewer` shows, one under the other, scrollable: each as wide as
// the view allows and at most 5/3 of its width in points, drawn in the background by
// PdfPageImages from the document the loader opened. Only the pages near the view are made,
// each asking its own size. Pages are laid out as printed, in either language.
//
//   PdfPages { anchors.fill: parent; viewer: viewerModel }
Item {
    id: pages

    required property PdfViewerModel viewer

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    ListView {
        id: list

        objectName: "pdfPages"
        anchors.fill: parent
        topMargin: 8
        bottomMargin: 8
        spacing: 6
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: pages.viewer.pageCount

        delegate: Item {
            id: slot

            required property int index
            readonly property size points: pages.viewer.pageSize(index)

            width: list.width
            height: paper.height

            Rectangle {
                id: paper

                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(1, Math.min(list.width - 16, slot.points.width * 5 / 3))
                height: slot.points.width > 0 ? width * slot.points.height / slot.points.width : width
                color: "white"

                Image {
                    objectName: "pdfPageImage"
                    anchors.fill: parent
                    asynchronous: true
                    cache: false
                    // Drawn for the width it is shown at, once that is known.
                    sourceSize.width: Math.ceil(paper.width * Screen.devicePixelRatio)
                    source: paper.width > 16 ? PdfPageImages.page(pages.viewer.documentKey, slot.index) : ""
                }
            }
        }

        ScrollBar.vertical: ScrollBar {}
    }
}
