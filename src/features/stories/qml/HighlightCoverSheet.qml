pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Stories

// "One of its photos": the highlight's photos in one scrolling line of 9:16 pictures; tapping
// one closes the sheet with its story id.
Item {
    id: sheet

    property string heading
    /// {"storyId", "thumb"} each.
    property var candidates: []

    objectName: "highlightCoverSheet"
    implicitWidth: 480
    implicitHeight: 260

    Text {
        id: title

        objectName: "cover-heading"
        anchors.left: parent.left
        anchors.leftMargin: 16
        y: 4
        text: sheet.heading
        textFormat: Text.PlainText
        color: Theme.tokens.text
        font: Theme.ts(15, 700)
    }
    ListView {
        anchors.top: title.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: parent.width
        leftMargin: 16
        rightMargin: 16
        spacing: 8
        orientation: ListView.Horizontal
        clip: true
        model: sheet.candidates

        delegate: Item {
            id: photo

            required property var modelData

            objectName: "cover-" + modelData.storyId
            height: ListView.view.height
            width: Math.round(height * 9 / 16)
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: RoundMask {
                radius: 10
            }

            StoryThumb {
                anchors.fill: parent
                thumb: photo.modelData.thumb
            }
            TapHandler {
                onTapped: Nav.close(sheet, photo.modelData.storyId)
            }
        }
    }
}
