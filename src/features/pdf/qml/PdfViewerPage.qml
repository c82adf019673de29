pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Pdf

// The PDF viewer's page: the file's name in a bar with Close and Download, and under it the
// progress bar while the file comes, "Something went wrong" with Retry when it failed, or the
// document's pages once it is here.
Rectangle {
    id: page

    required property PdfViewerModel model

    objectName: "pdfViewer"
    color: Theme.tokens.background

    PageBar {
        id: bar

        width: parent.width
        title: page.model.name
        close: true
        actions: [
            HeaderIcon {
                objectName: "pdfDownload"
                anchors.verticalCenter: parent.verticalCenter
                icon: "download"
                tooltip: S.t("Download", "دانلود")
                onPressed: page.model.download()
            }
        ]
    }

    Item {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        PdfProgressBar {
            objectName: "pdfProgress"
            anchors.centerIn: parent
            width: 160
            visible: page.model.state === "loading"
            value: page.model.progress
        }
        Column {
            objectName: "pdfFailed"
            anchors.centerIn: parent
            visible: page.model.state === "failed"
            spacing: 12

            Text {
                width: Math.min(implicitWidth, page.width - 32)
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                text: S.t("Something went wrong", "مشکلی پیش آمد")
                font: Theme.ts(15)
                color: Theme.tokens.text
            }
            KitButton {
                objectName: "pdfRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.t("Retry", "تلاش دوباره")
                onClicked: page.model.retry()
            }
        }
        Item {
            objectName: "pdfDocumentView"
            anchors.fill: parent
            visible: page.model.state === "shown"

            // Made for every document shown (Retry gives a fresh one).
            Repeater {
                model: page.model.state === "shown" ? 1 : 0

                PdfPages {
                    width: parent?.width ?? 0
                    height: parent?.height ?? 0
                    viewer: page.model
                }
            }
        }
    }
}
