pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Feed
import Quorel.Kit
import Quorel.Ui

// The comments of a post in a sheet over the window (showComments): `size` of the height left
// for it, 0.6 when it opens. Its content keeps the height of 0.6 at the least, aligned to the
// top, so that a sheet dragged lower hides its lower part rather than squeezing the list. The
// handle strip at the top drags it (settling at full height, half height or closed) and a tap
// there moves it between half and full height. Every way of closing it (Escape, Back, a tap on
// the barrier, a drag down) goes through the sheet, which closes with its comment count.
//
//   showComments(scope, room, seq, count, { .write = true })   // C++: the overlay route
Item {
    id: sheet

    property real roomId: 0
    property real seq: 0
    property real count: 0
    property bool write: false
    /// A post drawn above the comments, or undefined.
    property var caption
    /// A CommentsSheetFull to keep told of full height, or null.
    property var full: null
    property color barrierColor: Theme.theme.sheetBarrier.valid ? Theme.theme.sheetBarrier : Qt.rgba(0, 0, 0, 0.54)

    /// The height left for the sheet (the keyboard's inset is 0 on desktops).
    readonly property real available: Math.max(1, height)
    property real size: 0.6
    property real dragStart: 0.6
    property bool closing: false
    readonly property NavRoute route: NavScope.nearestRoute
    readonly property CommentsModel model: comments.model

    objectName: "comments-sheet"

    function close() {
        if (closing)
            return;
        closing = true;
        Nav.close(sheet, comments.model.count);
    }
    function go(move) {
        if (move.closes) {
            close();
            return;
        }
        if (sheet.full)
            sheet.full.full = move.full;
        motion.to = move.size;
        motion.restart();
    }

    Connections {
        target: sheet.route
        function onPopRequested() { sheet.close() }
    }

    Rectangle {
        objectName: "comments-barrier"
        anchors.fill: parent
        color: sheet.barrierColor

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: sheet.close()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        id: card

        objectName: "comments-card"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        width: Math.min(sheet.width, 640)
        height: sheet.size * sheet.available
        color: Theme.theme.sheetBackground
        radius: Theme.theme.sheetRadius
        clip: true

        // Square bottom corners.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
        // Taps on the sheet stay on it.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }

        Item {
            id: content

            width: card.width
            height: Math.max(sheet.size, 0.6) * sheet.available

            Item {
                id: handle

                objectName: "comments-handle"
                width: parent.width
                height: 30

                Rectangle {
                    anchors.centerIn: parent
                    width: 36
                    height: 4.5
                    radius: 3
                    color: Theme.tokens.textHint
                    opacity: 0.6
                }
                HoverHandler {
                    cursorShape: Qt.SizeVerCursor
                }
                TapHandler {
                    onTapped: sheet.go(Feed.tapSheetHandle(sheet.size))
                }
                DragHandler {
                    id: drag

                    target: null
                    xAxis.enabled: false
                    onActiveChanged: {
                        if (active) {
                            motion.stop();
                            sheet.dragStart = sheet.size;
                        } else {
                            sheet.go(Feed.settleSheet(sheet.size, centroid.velocity.y));
                        }
                    }
                    onTranslationChanged: {
                        if (active)
                            sheet.size = Math.max(0, Math.min(1, sheet.dragStart - translation.y / sheet.available));
                    }
                }
            }

            CommentsList {
                id: comments

                anchors.top: handle.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                roomId: sheet.roomId
                seq: sheet.seq
                count: sheet.count
                write: sheet.write
                panel: false
                header: sheet.caption ? captionBlock : null
            }
        }
    }

    Component {
        id: captionBlock

        PostDetails {
            post: sheet.caption
        }
    }

    NumberAnimation {
        id: motion

        target: sheet
        property: "size"
        duration: 220
        easing.type: Easing.OutCubic
    }
}
