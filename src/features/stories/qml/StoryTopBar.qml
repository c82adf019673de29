pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Stories

// Over the top of the current story, on a gradient: one progress segment per story (left to
// right in every language), then the author's picture (or the highlight's cover), the title,
// the badge, the story's time and the corner buttons (in the interface's direction).
Rectangle {
    id: bar

    required property StoryViewerModel viewer
    /// The current story's progress as drawn: the model's, moved on to 1 while it runs.
    property real shown: 0

    function follow() {
        running.stop();
        bar.shown = bar.viewer.progress;
        if (bar.viewer.progressRunning) {
            running.from = bar.viewer.progress;
            running.duration = bar.viewer.progressRemainingMs;
            running.start();
        }
    }

    objectName: "storyTopBar"
    height: 92
    gradient: Gradient {
        GradientStop {
            position: 0
            color: Qt.rgba(0, 0, 0, 0.55)
        }
        GradientStop {
            position: 1
            color: "transparent"
        }
    }

    NumberAnimation {
        id: running

        target: bar
        property: "shown"
        to: 1
    }
    Connections {
        target: bar.viewer

        function onProgressChanged() {
            bar.follow();
        }
    }
    Component.onCompleted: bar.follow()

    Row {
        id: segments

        objectName: "storySegments"
        LayoutMirroring.enabled: false
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 3

        Repeater {
            model: bar.viewer.storyCount

            Rectangle {
                id: segment

                required property int index

                width: (segments.width - segments.spacing * (bar.viewer.storyCount - 1))
                       / Math.max(1, bar.viewer.storyCount)
                height: 2.6
                radius: 1.3
                color: Qt.rgba(1, 1, 1, 0.32)

                Rectangle {
                    height: parent.height
                    radius: parent.radius
                    color: "white"
                    width: parent.width * (segment.index < bar.viewer.index ? 1
                                           : segment.index > bar.viewer.index ? 0
                                           : bar.shown)
                }
            }
        }
    }

    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 6
        y: segments.y + 12
        spacing: 8

        Avatar {
            anchors.verticalCenter: parent.verticalCenter
            visible: !bar.viewer.highlightMode
            size: 36
            name: bar.viewer.authorName
            imageUrl: bar.viewer.avatarUrl
        }
        HighlightCover {
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.viewer.highlightMode
            size: 36
            cover: bar.viewer.highlightCover
        }
        Text {
            objectName: "storyTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, bar.width - 260)
            text: bar.viewer.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font: Theme.ts(15, 700)
        }
        VerifiedBadge {
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.viewer.verified !== ""
            verified: bar.viewer.verified
            size: 16
        }
        Text {
            objectName: "storyStamp"
            anchors.verticalCenter: parent.verticalCenter
            text: bar.viewer.stamp
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.75)
            font: Theme.ts(13)
        }
    }

    Glass {
        objectName: "storyCorner"
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: segments.y + 10
        width: buttons.width + 8
        height: 40
        radius: 20
        shadow: false

        Row {
            id: buttons

            anchors.centerIn: parent

            StoryCornerButton {
                visible: bar.viewer.mine && !bar.viewer.highlightMode
                icon: "favorite_border"
                objectName: "story-highlight"
                tooltip: S.t("Add to highlight", "افزودن به هایلایت")
                onClicked: bar.viewer.addToHighlight()
            }
            StoryCornerButton {
                visible: bar.viewer.mine && bar.viewer.highlightMode
                icon: "remove_circle_outline"
                objectName: "story-unhighlight"
                tooltip: S.t("Remove from highlight", "حذف از هایلایت")
                onClicked: bar.viewer.removeFromHighlight()
            }
            StoryCornerButton {
                visible: bar.viewer.mine
                icon: "delete_outline"
                objectName: "story-delete"
                tooltip: S.t("Delete story", "حذف استوری")
                onClicked: bar.viewer.deleteStory()
            }
            StoryCornerButton {
                icon: "close"
                objectName: "story-close"
                tooltip: S.t("Close", "بستن")
                onClicked: bar.viewer.close()
            }
        }
    }
}
