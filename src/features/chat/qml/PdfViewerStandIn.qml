import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat

// The page the PDF viewer will take: the file's name in the bar over a marked "coming soon"
// stand-in.
Rectangle {
    id: page

    /// The file's name (as the sender gave it).
    property string fileName

    objectName: "pdfViewerStandIn"
    color: Theme.tokens.background

    PageBar {
        id: bar

        width: parent.width
        title: page.fileName
    }
    StandIn {
        anchors.top: bar.bottom
        width: parent.width
        height: parent.height - bar.height
        name: S.t("PDF viewer", "نمایشگر PDF")
    }
}
