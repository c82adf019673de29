import QtQuick
import Quorel.Ui

// An outlined capsule that can be tapped, around a view of its own: the comments bar of the
// compact style and the compact inline-keyboard buttons.
//
//   OutlinedPill { onTapped: openComments(); Text { text: "3 comments" } }
Item {
    id: pill

    default property alias child: holder.data
    /// Whether a tap does something.
    property bool tappable: true

    signal tapped

    implicitWidth: holder.childrenRect.width + 24
    implicitHeight: holder.childrenRect.height + 14

    Rectangle {
        objectName: "outline"
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(Theme.tokens.peerBubbleLink.r, Theme.tokens.peerBubbleLink.g,
                              Theme.tokens.peerBubbleLink.b, 0.55)
    }
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.tokens.text
        opacity: press.pressed ? 0.1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 120
            }
        }
    }
    Item {
        id: holder

        x: 12
        y: 7
        width: parent.width - 24
        height: parent.height - 14
    }
    MouseArea {
        id: press

        anchors.fill: parent
        enabled: pill.tappable
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.tapped()
    }
}
