import QtQuick
import QtQuick.Pdf
import Quorel.Features.Pdf

// A PDF file's pages, one under the other, scrollable (Qt Pdf). `failed` tells that the file
// cannot be opened after all. Pages are laid out as printed, in either language.
//
//   PdfPages { anchors.fill: parent; source: fileUrl; onFailed: model.documentFailed() }
Item {
    id: pages

    property url source
    readonly property int pageCount: pdfDocument.pageCount
    signal failed

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    PdfDocument {
        id: pdfDocument

        source: pages.source
        onStatusChanged: {
            if (pdfDocument.status === PdfDocument.Error)
                pages.failed()
        }
    }
    // Qt Pdf may still be drawing a page from the document as the view goes.
    Component.onDestruction: PdfDocumentKeeper.keep(pdfDocument)

    PdfMultiPageView {
        objectName: "pdfPages"
        anchors.fill: parent
        document: pdfDocument
    }
}
