pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Text
import Quorel.Features.Chat
import Quorel.Features.Explore

// One page of the explore viewer: the post's video (its poster until the player is ready),
// picture or text full-bleed on black, and the overlay over its bottom (always laid out left to
// right): the author with the follow button, the caption and the action pills. While the
// comments of a page are open the content is inset with rounded corners and the overlay goes.
//
//   ExplorePostPage { post: model.post; viewer: viewerModel; active: ...; near: ... }
Item {
    id: page

    required property var post
    property ExploreViewerModel viewer
    /// The viewer's current page, and the pager is still.
    property bool active: false
    /// Within two pages of the current one.
    property bool near: false
    readonly property alias pageModel: pm

    signal zoomChanged(bool on)
    signal tapped

    clip: true

    ExplorePostPageModel {
        id: pm

        post: page.post
        viewer: page.viewer
    }

    Item {
        id: content

        readonly property bool inset: pm.commentsOpen

        x: inset ? 16 : 0
        y: inset ? 6 : 0
        width: page.width - 2 * x
        height: page.height - y - (inset ? 10 : 0)
        Behavior on x { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
        Behavior on y { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }

        // The media: pinch-zoomed, a tap toggles the chrome, a double tap likes.
        PinchZoom {
            id: zoom

            objectName: "explore-media"
            visible: pm.kind !== "text"
            anchors.fill: parent
            onZooming: on => page.zoomChanged(on)

            Rectangle {
                anchors.fill: parent
                color: "black"
                radius: content.inset ? 14 : 0
            }
            PreviewedImage {
                objectName: "explore-picture"
                visible: pm.kind === "picture"
                anchors.fill: parent
                url: pm.kind === "picture" ? pm.address : ""
                preview: pm.preview
                fillMode: Image.PreserveAspectFit
                radius: content.inset ? 14 : 0
                paged: true
            }
            // A video: its poster (or its inline preview) until its player is ready. Another
            // cover of the post gets a fresh player.
            ExploreVideo {
                id: video

                visible: pm.kind === "video"
                anchors.fill: parent
                url: pm.kind === "video" ? pm.address : ""
                poster: pm.poster
                preview: pm.preview
                active: page.active && !(page.viewer && page.viewer.commentsFull)
                near: page.near
                radius: content.inset ? 14 : 0
            }
        }
        TapHandler {
            // A long press is the video's (2× or held), never a tap that hides the chrome.
            property bool longPress: false

            enabled: pm.kind !== "text"
            onPressedChanged: if (pressed) longPress = false
            onLongPressed: longPress = true
            onSingleTapped: if (!longPress) page.tapped()
            onDoubleTapped: pm.doubleTap()
        }

        // Any other post: its text and files on the post's darkened tint.
        Rectangle {
            objectName: "explore-text-page"
            visible: pm.kind === "text"
            anchors.fill: parent
            radius: content.inset ? 14 : 0
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0; color: pm.tintFirst }
                GradientStop { position: 1; color: pm.tintSecond }
            }

            TapHandler {
                onDoubleTapped: pm.doubleTap()
            }
            Flickable {
                id: textFlick

                anchors.fill: parent
                contentWidth: width
                contentHeight: Math.max(height, textColumn.height + 70 + 190)
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: textColumn

                    x: 24
                    // Centred between 70 pixels above and 190 below (room for the overlay).
                    y: 70 + Math.max(0, (textFlick.height - 70 - 190 - height) / 2)
                    width: textFlick.width - 48
                    spacing: 12

                    Repeater {
                        model: pm.kind === "text" ? pm.attachments : []

                        AttachmentView {
                            required property var modelData

                            width: Math.min(textColumn.width, natural)
                            attachment: modelData
                            darkGround: true
                            authorName: pm.roomName
                            roomId: pm.roomId
                            seq: pm.seq
                        }
                    }
                    MessageText {
                        objectName: "explore-body"
                        visible: pm.body !== ""
                        width: textColumn.width
                        body: pm.kind === "text" ? pm.body : ""
                        size: pm.bodySize
                        color: "white"
                        linkColor: "white"
                    }
                }
            }
        }
    }

    // The overlay, always left to right.
    Item {
        id: overlay

        objectName: "explore-overlay"
        readonly property bool shown: page.viewer ? page.viewer.chrome : true

        visible: !pm.commentsOpen && opacity > 0
        enabled: shown
        opacity: shown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160 } }
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: overlayColumn.height + 44 + 10

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.5; color: Qt.rgba(0, 0, 0, 0.55) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.7) }
            }
        }

        Column {
            id: overlayColumn

            x: 14
            y: 44
            width: overlay.width - 28

            Item {
                id: authorRow

                width: parent.width
                height: 40

                Avatar {
                    id: avatar

                    anchors.verticalCenter: parent.verticalCenter
                    size: 40
                    name: pm.roomName
                    imageUrl: pm.avatarUrl
                    TapHandler { onTapped: pm.openHome() }
                }
                Column {
                    anchors.left: avatar.right
                    anchors.leftMargin: 10
                    anchors.right: follow.visible ? follow.left : parent.right
                    anchors.rightMargin: follow.visible ? 10 : 0
                    anchors.verticalCenter: parent.verticalCenter

                    Row {
                        width: parent.width
                        spacing: 4

                        Text {
                            objectName: "explore-name"
                            width: Math.min(implicitWidth, parent.width
                                            - (badge.visible ? badge.width + 4 : 0))
                            text: pm.roomName
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.ts(15, 700)
                            color: "white"
                            style: Text.Raised
                            styleColor: Qt.rgba(0, 0, 0, 0.3)
                        }
                        VerifiedBadge {
                            id: badge

                            anchors.verticalCenter: parent.verticalCenter
                            visible: pm.verified !== ""
                            verified: pm.verified
                            size: 16
                        }
                    }
                    Text {
                        visible: pm.subLine !== ""
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: pm.subLine
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.ts(13)
                        color: Qt.rgba(1, 1, 1, 0.8)
                    }
                    TapHandler { onTapped: pm.openHome() }
                }
                Rectangle {
                    id: follow

                    objectName: "explore-follow"
                    visible: pm.followText !== ""
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: followLabel.implicitWidth + 32
                    height: 34
                    radius: 17
                    color: "white"
                    Accessible.role: Accessible.Button
                    Accessible.name: pm.followText

                    Text {
                        id: followLabel

                        anchors.centerIn: parent
                        text: pm.followText
                        textFormat: Text.PlainText
                        font: Theme.ts(13.5, 700)
                        color: "black"
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: pm.follow()
                    }
                }
            }
            Item {
                width: 1
                height: caption.visible ? 10 : 0
            }
            Text {
                id: caption

                objectName: "explore-caption"
                visible: pm.caption !== ""
                width: parent.width
                text: pm.caption
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                lineHeight: 1.5
                horizontalAlignment: pm.captionRightToLeft ? Text.AlignRight : Text.AlignLeft
                font: Theme.ts(14.5)
                color: "white"
                TapHandler { onTapped: pm.openComments(true) }
            }
            Item {
                width: 1
                height: 12
            }
            Row {
                id: pills

                width: parent.width
                spacing: 8

                Repeater {
                    model: pm.pills

                    ExplorePill {
                        required property var modelData

                        objectName: modelData.key
                        width: (pills.width - pills.spacing * (pm.pills.length - 1))
                               / pm.pills.length
                        icon: modelData.icon
                        countText: modelData.countText
                        colour: modelData.colour
                        tooltip: modelData.tooltip
                        onClicked: pm.press(modelData.key)
                    }
                }
            }
            // A video page's playback controls, once its player is ready (the room is kept
            // before, so the overlay does not move).
            Item {
                width: parent.width
                height: pm.kind === "video" ? 62 : 0

                ExploreControls {
                    visible: video.player.ready
                    width: parent.width
                    player: video.player
                    fullScreen: page.viewer ? page.viewer.fullScreen : false
                    onToggleFull: if (page.viewer) page.viewer.toggleFullScreen()
                }
            }
        }
    }
}
