import QtQuick
import Quorel.Ui
import Quorel.Kit

// The count pill: nothing below 1, "999+" from 1000, in the interface's digits; dimmed when
// the room is muted.
Rectangle {
    id: badge

    property int count: 0
    property bool muted: false
    readonly property string label: Widgets.badgeText(count, S.isFa)

    visible: label !== ""
    implicitHeight: visible ? 22 : 0
    implicitWidth: visible ? Math.max(22, text.implicitWidth + 12) : 0
    radius: 11
    color: muted ? Qt.rgba(Theme.tokens.textHint.r, Theme.tokens.textHint.g, Theme.tokens.textHint.b,
                           0.55 * Theme.tokens.textHint.a)
                 : Theme.tokens.accent
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Text {
        id: text

        anchors.centerIn: parent
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        text: badge.label
        textFormat: Text.PlainText
        font: Theme.ts(12.5, 700)
        lineHeight: 1.2
        color: "white"
    }
}
