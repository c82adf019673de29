import QtQuick
import QtQuick.Controls
import Quorel.Ui

// One promotion banner: megaphone, title and body, the button chip, the close button. A tap
// anywhere opens the link when there is one.
Item {
    id: banner

    required property var promo
    signal tapped
    signal closed

    readonly property color back: Theme.colorOr(promo.color, "#E53935")
    readonly property color fore: Theme.colorOr(promo.text_color, "#FFFFFF")
    readonly property string line: [promo.title, promo.body].filter(t => t !== "").join(" — ")

    width: parent ? parent.width : 360
    implicitHeight: Math.max(40, label.implicitHeight + 16)

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: banner.back }
            GradientStop { position: 1; color: Qt.darker(banner.back, 1 / 0.88) }
        }
    }
    TapHandler {
        enabled: banner.promo.link_url !== ""
        onTapped: banner.tapped()
    }
    HoverHandler {
        enabled: banner.promo.link_url !== ""
        cursorShape: Qt.PointingHandCursor
    }
    Row {
        anchors.fill: parent
        anchors.leftMargin: 12
        spacing: 8

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "campaign"
            size: 18
            color: banner.fore
        }
        Text {
            id: label

            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 18 - 8 - (chip.visible ? chip.width + 8 : 0) - closer.width - 12
            text: banner.line
            textFormat: Text.PlainText
            font: Theme.ts(13.5, 600)
            color: banner.fore
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
        Rectangle {
            id: chip

            anchors.verticalCenter: parent.verticalCenter
            visible: banner.promo.link_url !== "" && banner.promo.button_text !== ""
            width: chipText.implicitWidth + 16
            height: chipText.implicitHeight + 8
            radius: 12
            color: Qt.rgba(banner.fore.r, banner.fore.g, banner.fore.b, 0.18)

            Text {
                id: chipText

                anchors.centerIn: parent
                text: banner.promo.button_text
                textFormat: Text.PlainText
                font: Theme.ts(12.5, 700)
                color: banner.fore
            }
        }
        Item {
            id: closer

            anchors.verticalCenter: parent.verticalCenter
            width: banner.promo.dismissible ? 36 : 10
            height: 36

            ToolButton {
                anchors.fill: parent
                visible: banner.promo.dismissible
                ToolTip.visible: hovered
                ToolTip.text: S.t("Close", "بستن")
                contentItem: Icon {
                    name: "close"
                    size: 18
                    color: banner.fore
                }
                background: null
                onClicked: banner.closed()
            }
        }
    }
}
