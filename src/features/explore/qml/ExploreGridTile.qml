pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui

// One tile of the explore grid, drawn on black and full bleed: the cover picture over its
// blurred preview, a video's preview alone, or the post's tint (with its text when it is no
// video); a play icon on videos; the view count at the bottom of the start edge.
//
//   ExploreGridTile { width: 120; height: 160; onTapped: feed.open(index) }   // a grid delegate
Item {
    id: tile

    required property string kind
    required property bool video
    required property string picture
    required property string preview
    required property color tintFirst
    required property color tintSecond
    required property string text
    required property bool rightToLeft
    required property string views

    signal tapped

    objectName: "explore-tile"
    clip: true

    Rectangle {
        anchors.fill: parent
        color: "black"
    }
    DiagonalGradient {
        anchors.fill: parent
        visible: tile.kind === "text" || tile.kind === "tint"
        colors: [tile.tintFirst, tile.tintSecond]
    }
    Text {
        visible: tile.kind === "text"
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 8
        anchors.bottomMargin: 22
        text: tile.text
        textFormat: Text.PlainText
        color: "white"
        font: Theme.ts(12, 600)
        lineHeight: 1.5
        wrapMode: Text.Wrap
        maximumLineCount: 6
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        LayoutMirroring.enabled: tile.rightToLeft
    }
    // The pictures are made only for the tiles that show them.
    Repeater {
        model: tile.kind === "preview" ? 1 : 0

        SoftPreview {
            width: tile.width
            height: tile.height
            preview: tile.preview
            fillMode: Image.PreserveAspectCrop
        }
    }
    Repeater {
        model: tile.kind === "picture" ? 1 : 0

        PreviewedImage {
            width: tile.width
            height: tile.height
            url: tile.picture
            preview: tile.preview
            decodeFor: tile.width
        }
    }
    Icon {
        visible: tile.video
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        name: "play_arrow"
        variant: "round"
        size: 22
        color: "white"
        style: Text.Raised
        styleColor: "#66000000"
    }
    Row {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 6
        anchors.bottomMargin: 5
        spacing: 3

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "visibility"
            variant: "round"
            size: 14
            color: "white"
            style: Text.Raised
            styleColor: "#66000000"
        }
        Text {
            objectName: "explore-tile-views"
            anchors.verticalCenter: parent.verticalCenter
            text: tile.views
            textFormat: Text.PlainText
            color: "white"
            font: Theme.ts(12, 700)
            style: Text.Raised
            styleColor: "#66000000"
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.tapped()
    }
}
