import QtQuick
import Quorel.Ui

// The reply badge behind a message row dragged to the left: 18 pixels from the right edge
// (the row moves left in either reading direction), centred on the row. Its owner sets its
// scale and opacity as the drag goes and makes it only while it shows.
//
//   ReplyBadge { scale: swipe.badgeScale; opacity: swipe.badgeOpacity }
Rectangle {
    objectName: "replyBadge"
    LayoutMirroring.enabled: false
    anchors.right: parent ? parent.right : undefined
    anchors.rightMargin: 18
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    width: 18 + 12
    height: width
    radius: width / 2
    color: Theme.tokens.fill

    Icon {
        anchors.centerIn: parent
        name: "reply"
        size: 18
        color: Theme.tokens.text
    }
}
