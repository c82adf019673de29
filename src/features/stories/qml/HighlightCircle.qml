import QtQuick
import Quorel.Ui
import Quorel.Features.Stories

// One circle of the highlights row: the picture (a cover, or the plus of "New") inside a
// circle with an outline when `ring` is set, the label under it. One button for accessibility.
// A long press asks `managed` without a position, a secondary click with the pointer's place
// in the window.
Item {
    id: circle

    property string label
    property bool ring: false
    property bool manageable: false
    /// The cover as HighlightCover reads it; "New" (`isNew`) shows a plus instead.
    property var cover: ({})
    property bool isNew: false
    signal tapped
    signal managed(bool hasPoint, point at)

    width: 78
    height: 104
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: circle.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Theme.tokens.text
        opacity: press.pressed ? 0.08 : (hover.hovered ? 0.04 : 0)
    }
    Item {
        id: holder

        y: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: 68
        height: 68

        Rectangle {
            anchors.fill: parent
            visible: circle.ring
            radius: width / 2
            color: "transparent"
            border.width: 1.2
            border.color: Theme.tokens.borderStrong
        }
        HighlightCover {
            anchors.centerIn: parent
            visible: !circle.isNew
            size: 62
            cover: circle.cover
        }
        Rectangle {
            anchors.centerIn: parent
            visible: circle.isNew
            width: 62
            height: 62
            radius: 31
            color: "transparent"
            border.width: 1.2
            border.color: Theme.tokens.borderStrong

            Icon {
                anchors.centerIn: parent
                name: "add"
                size: 30
                color: Theme.tokens.text
            }
        }
    }
    Text {
        anchors.top: holder.bottom
        anchors.topMargin: 5
        x: 2
        width: parent.width - 4
        horizontalAlignment: Text.AlignHCenter
        text: circle.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.tokens.text
        font: Theme.ts(12)
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        id: press

        onTapped: circle.tapped()
        onLongPressed: {
            if (circle.manageable)
                circle.managed(false, Qt.point(0, 0))
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => {
            if (!circle.manageable)
                return
            const at = circle.mapToItem(null, eventPoint.position.x, eventPoint.position.y)
            circle.managed(true, at)
        }
    }
}
