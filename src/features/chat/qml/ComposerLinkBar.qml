import QtQuick
import QtQuick.Window
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat

// The bar above the composer's field while the text holds a web address: its preview's title
// (or "Loading the preview…") and description, or the address itself, the preview's picture,
// and a close button that sends the message without a preview.
//
//   ComposerLinkBar { width: parent.width; url: links.url; preview: links.preview
//                     loading: links.loading; onRemove: links.remove() }
Item {
    id: bar

    property string url
    /// The fetched preview object, or null.
    property var preview: null
    property bool loading: false
    readonly property var b: LinkPreviews.bar(url, preview, loading, S.localeName)
    readonly property bool mirrored: LayoutMirroring.enabled

    signal remove

    // A text in its own reading direction, whatever the layout's mirroring.
    function align(rtl) { return rtl !== mirrored ? Text.AlignRight : Text.AlignLeft }

    objectName: "composerLinkBar"
    implicitHeight: frame.height + 6

    Rectangle {
        id: frame

        width: bar.width
        height: Math.max(lines.height, 40) + 12
        radius: 14
        color: Theme.tokens.quoteBackground
        clip: true

        // The border on the start side.
        Rectangle {
            x: bar.mirrored ? parent.width - width : 0
            width: 3
            height: parent.height
            color: Theme.tokens.quoteBar
        }

        Row {
            x: bar.mirrored ? 4 : 12
            y: 6
            width: parent.width - 16
            height: parent.height - 12
            spacing: 8

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "link"
                size: 20
                color: Theme.tokens.link
            }
            Column {
                id: lines

                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 20 - 8 - (picture.visible ? 40 + 8 : 0) - close.width - 8

                Text {
                    objectName: "linkBarHeadline"
                    width: parent.width
                    text: bar.b.headline
                    textFormat: Text.PlainText
                    horizontalAlignment: bar.align(bar.b.headlineRtl)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.ts(13, 600)
                    color: Theme.tokens.link
                }
                Text {
                    objectName: "linkBarDetail"
                    width: parent.width
                    text: bar.b.detail
                    textFormat: Text.PlainText
                    horizontalAlignment: bar.align(bar.b.detailRtl)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.ts(13)
                    color: Theme.tokens.textSecondary
                }
            }
            // A picture that fails keeps its place, empty.
            RoundImage {
                id: picture

                objectName: "linkBarPicture"
                anchors.verticalCenter: parent.verticalCenter
                visible: bar.b.image !== ""
                width: 40
                height: 40
                radius: 6
                source: visible ? Pictures.sizedNetImage(bar.b.image, 40, Screen.devicePixelRatio) : ""
            }
            HeaderIcon {
                id: close

                objectName: "link-preview-remove"
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                iconView: Component {
                    Icon {
                        name: "close"
                        variant: "round"
                        size: 18
                        color: Theme.tokens.textSecondary
                    }
                }
                tooltip: S.t("Send without preview", "ارسال بدون پیش‌نمایش")
                onPressed: bar.remove()
            }
        }
    }
}
