import QtQuick
import Quorel.Ui
import Quorel.Features.Stories

// One circle of the stories strip: the ring of 68 with its badge (a plus on the accent
// gradient, or a note on the accent colour) on the bottom end corner, and the label under it.
// One button for accessibility, named by its label.
Item {
    id: circle

    property string label
    property string name
    property string imageUrl
    property bool unseen: false
    property bool hasStories: false
    property bool plusBadge: false
    property bool newsBadge: false
    signal tapped
    signal longPressed

    width: 76
    height: ring.height + 4 + caption.height
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: circle.tapped()

    StoryRing {
        id: ring

        anchors.horizontalCenter: parent.horizontalCenter
        size: 68
        unseen: circle.unseen
        hasStories: circle.hasStories
        name: circle.name
        imageUrl: circle.imageUrl

        Rectangle {
            objectName: circle.plusBadge ? "storyPlusBadge" : "storyNewsBadge"
            visible: circle.plusBadge || circle.newsBadge
            width: 22
            height: 22
            radius: 11
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            color: Theme.tokens.accent
            border.width: 2
            border.color: Theme.tokens.background

            DiagonalGradient {
                anchors.fill: parent
                anchors.margins: 2
                visible: circle.plusBadge
                radius: width / 2
                colors: Surfaces.accentGradient(Theme.tokens.accent)
            }
            Icon {
                anchors.centerIn: parent
                name: circle.plusBadge ? "add" : "article"
                size: circle.plusBadge ? 14 : 13
                color: "white"
            }
        }
    }
    Text {
        id: caption

        anchors.top: ring.bottom
        anchors.topMargin: 4
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: circle.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.tokens.text
        font: Theme.ts(11.5, circle.unseen ? 600 : 400)
    }
    TapHandler {
        onTapped: circle.tapped()
        onLongPressed: circle.longPressed()
    }
}
