import QtQuick
import QtQuick.Controls
import Quorel.Ui

// A promotion popup's card: picture, title, body, and "Close" and the link button. With
// `preview` (the promotions editor) the link does nothing and "Close" always shows.
Rectangle {
    id: card

    property var promo: ({})
    property bool preview: false
    signal closeClicked
    signal linkClicked

    readonly property color tone: Theme.colorOr(promo.color || "", Theme.tokens.accent)
    readonly property color fore: Theme.colorOr(promo.text_color || "", "#FFFFFF")
    readonly property bool closable: promo.dismissible !== false || preview
    readonly property bool linked: (promo.link_url || "") !== ""

    implicitWidth: 400
    implicitHeight: column.implicitHeight
    radius: 28
    clip: true
    color: Qt.rgba(Theme.tokens.popup(Theme.tokens.card).r, Theme.tokens.popup(Theme.tokens.card).g,
                   Theme.tokens.popup(Theme.tokens.card).b, 0.9)
    border.width: Theme.tokens.popupSide().width
    border.color: Theme.tokens.popupSide().color

    Column {
        id: column

        width: card.width
        spacing: 0

        Rectangle {
            visible: (card.promo.image_url || "") !== ""
            width: parent.width
            height: visible ? width * 3 / 4 : 0
            color: card.tone

            Image {
                anchors.fill: parent
                source: (card.promo.image_url || "") !== "" ? Pictures.netImage(card.promo.image_url) : ""
                fillMode: Image.PreserveAspectCrop
                visible: status === Image.Ready
                asynchronous: true
            }
        }
        Item {
            width: parent.width
            height: 20
        }
        Text {
            visible: (card.promo.title || "") !== ""
            x: 20
            width: parent.width - 40
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.promo.title || ""
            textFormat: Text.PlainText
            font: Theme.ts(19, 800)
            color: Theme.tokens.textHeading
        }
        Item {
            visible: (card.promo.title || "") !== "" && (card.promo.body || "") !== ""
            width: parent.width
            height: 10
        }
        Text {
            visible: (card.promo.body || "") !== ""
            x: 20
            width: parent.width - 40
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: card.promo.body || ""
            textFormat: Text.PlainText
            font: Theme.ts(15)
            lineHeight: 1.6
            color: Theme.tokens.text
        }
        Item {
            width: parent.width
            height: 20
        }
        Row {
            id: buttons

            visible: card.closable || card.linked
            x: 20
            width: parent.width - 40
            height: visible ? 48 : 0
            spacing: 12

            readonly property int count: (card.closable ? 1 : 0) + (card.linked ? 1 : 0)

            Button {
                id: closeButton

                visible: card.closable
                width: (buttons.width - (buttons.count - 1) * 12) / Math.max(1, buttons.count)
                height: 48
                text: S.t("Close", "بستن")
                font: Theme.ts(15, 700)
                onClicked: card.closeClicked()
                contentItem: Text {
                    text: closeButton.text
                    textFormat: Text.PlainText
                    font: closeButton.font
                    color: card.tone
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 16
                    color: "transparent"
                    border.width: 1.4
                    border.color: card.tone
                }
            }
            Button {
                id: linkButton

                visible: card.linked
                width: (buttons.width - (buttons.count - 1) * 12) / Math.max(1, buttons.count)
                height: 48
                text: (card.promo.button_text || "") !== "" ? card.promo.button_text : S.t("Open", "باز کردن")
                font: Theme.ts(15, 700)
                onClicked: card.linkClicked()
                contentItem: Text {
                    text: linkButton.text
                    textFormat: Text.PlainText
                    font: linkButton.font
                    color: card.fore
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                background: Rectangle {
                    radius: 16
                    color: card.tone
                }
            }
        }
        Item {
            width: parent.width
            height: 20
        }
    }
}
