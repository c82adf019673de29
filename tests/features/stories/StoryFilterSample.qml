import QtQuick
import Quorel.Features.Stories

// A 2 by 2 picture, each pixel drawn 40 pixels square, through a filter on the graphics card.
Item {
    id: root

    property string filter: "none"
    property url picture

    width: 80
    height: 80

    StoryFilter {
        anchors.fill: parent
        filter: root.filter

        Image {
            anchors.fill: parent
            source: root.picture
            smooth: false
        }
    }
}
