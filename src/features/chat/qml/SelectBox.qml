import QtQuick
import Quorel.Ui

// The check box beside a message in selection mode. It slides open when selecting starts and
// shut when it ends (220 ms), from its outer edge; shown at first, it stands open at once
// (unless slidesOpen).
//
//   SelectBox { selecting: model.selecting; selected: model.selected; trailing: model.mine
//               onToggleSelect: page.toggle(model.seq) }
Item {
    id: box

    property bool selecting: false
    property bool selected: false
    /// After the message (right edge outward), else before it.
    property bool trailing: false
    property bool toggles: true
    /// Made as selecting starts (by a view that makes the box only while selecting): it slides
    /// open all the same.
    property bool slidesOpen: false

    // Whether it may stand open: at once, unless it slides open once made.
    property bool shown: !slidesOpen
    property real value: selecting && shown ? 1 : 0
    readonly property real fullWidth: tick.width + 4

    signal toggleSelect

    implicitWidth: value * fullWidth
    implicitHeight: value > 0 ? tick.height : 0
    width: implicitWidth
    visible: value > 0
    clip: true
    opacity: value

    Behavior on value {
        id: slide

        enabled: false
        NumberAnimation {
            duration: 220
            easing.type: Easing.OutCubic
        }
    }
    Component.onCompleted: {
        slide.enabled = true
        shown = true
    }

    Rectangle {
        id: tick

        objectName: "selectTick"
        // Held at the outer edge while the clip narrows; the gap of 4 faces the message.
        x: box.trailing ? box.width - width : 0
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        radius: 4
        scale: 0.6 + 0.4 * box.value
        color: box.selected ? Theme.tokens.accent : "transparent"
        border.width: box.selected ? 0 : 2
        border.color: Theme.tokens.textTertiary

        Icon {
            anchors.centerIn: parent
            visible: box.selected
            name: "check"
            size: 16
            color: Theme.tokens.textOnAccent
        }
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            enabled: box.toggles && box.selecting
            cursorShape: Qt.PointingHandCursor
            onClicked: box.toggleSelect()
        }
    }
}
