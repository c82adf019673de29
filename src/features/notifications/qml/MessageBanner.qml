import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Text
import Quorel.Features.Notifications

// The new-message banner: a card at the top right (across the top in a narrow window) for
// four seconds, above every page, in either language. A tap opens its room; the cross only closes it.
Item {
    id: layer

    readonly property var banner: view.banner
    readonly property bool shown: banner.title !== undefined

    anchors.fill: parent

    BannerModel {
        id: view
    }

    Rectangle {
        id: card

        objectName: "messageBanner"
        visible: layer.shown
        y: 8
        // 8 pixels from the window's right edge in either language (a mirrored layout does not
        // move an explicit x).
        x: Theme.isWide(layer.width) ? layer.width - width - 8 : 8
        width: Theme.isWide(layer.width) ? 380 : layer.width - 16
        height: row.implicitHeight + 20
        radius: 10
        color: Theme.tokens.card
        border.color: Theme.tokens.separator

        BoxShadow {
            anchors.fill: parent
            z: -1
            radius: 10
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: view.tap()
        }

        Row {
            id: row

            x: 10
            y: 10
            width: card.width - 20
            spacing: 10

            Avatar {
                size: 40
                name: layer.banner.title ?? ""
                imageUrl: layer.banner.avatar ?? ""
            }

            Column {
                width: row.width - 40 - close.width - 20
                spacing: 2

                Text {
                    width: parent.width
                    text: layer.banner.title ?? ""
                    textFormat: Text.PlainText
                    // Beside the avatar in either direction, whatever the name's script.
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(14, 600)
                    color: Theme.tokens.textHeading
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    readonly property string body: layer.banner.text ?? ""

                    width: parent.width
                    text: body
                    textFormat: Text.PlainText
                    font: Theme.ts(13)
                    color: Theme.tokens.text
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    horizontalAlignment: TextFormat.isRightToLeft(body) ? Text.AlignRight
                                                                        : Text.AlignLeft
                    LayoutMirroring.enabled: false
                }
            }

            ToolButton {
                id: close

                width: 28
                height: 28
                ToolTip.visible: hovered
                ToolTip.text: S.t("Close", "بستن")
                onClicked: view.close()

                Icon {
                    anchors.centerIn: parent
                    name: "close"
                    size: 18
                    color: Theme.tokens.textSecondary
                }
            }
        }
    }
}
