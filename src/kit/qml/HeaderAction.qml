import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit

// A text button at the end of a header: accent, or dimmed without a `pressed` handler or while
// `busy` (then a small spinner takes the icon's place and taps are ignored).
//
//   HeaderAction { label: S.t("Save", "ذخیره"); busy: model.saving; onPressed: model.save() }
Item {
    id: action

    property string label
    property string icon
    property bool busy: false
    readonly property bool active: !busy && Nav.hasHandler(action, "pressed()")
    readonly property color ink: active ? Theme.tokens.link : Theme.tokens.disabled
    signal pressed

    implicitWidth: content.implicitWidth + 20 + 4
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (action.active) action.pressed()

    Row {
        id: content

        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        BusyIndicator {
            visible: action.busy
            running: action.busy
            width: 14
            height: 14
            padding: 0
            anchors.verticalCenter: parent.verticalCenter
        }
        Icon {
            visible: !action.busy && action.icon !== ""
            name: action.icon
            variant: "round"
            size: 19
            color: action.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        Item {
            visible: action.busy || action.icon !== ""
            width: action.busy ? 6 : 4
            height: 1
        }
        Text {
            text: action.label
            textFormat: Text.PlainText
            font: Theme.ts(15.5, 700)
            color: action.ink
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: action.active
        cursorShape: Qt.PointingHandCursor
        onClicked: action.pressed()
    }
}
