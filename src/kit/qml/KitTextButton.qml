import QtQuick
import QtQuick.Controls
import Quorel.Ui

// The kit's text button: a label in the link colour without a fill, underlined under the
// pointer. Disabled, the label turns to the secondary text colour, so it no longer reads as
// something to press.
//
//   KitTextButton { text: S.t("Change number", "تغییر شماره"); onClicked: flow.back() }
AbstractButton {
    id: button

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    font: Theme.ts(14, 500)
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font.family: button.font.family
        font.pixelSize: button.font.pixelSize
        font.weight: button.font.weight
        font.underline: button.enabled && (button.hovered || button.visualFocus)
        color: button.enabled ? Theme.tokens.link : Theme.tokens.textSecondary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 8
        color: Theme.tokens.link
        opacity: button.enabled && button.down ? 0.12 : 0
    }
    HoverHandler {
        cursorShape: button.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
