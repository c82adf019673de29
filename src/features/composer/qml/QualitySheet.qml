pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Composer

// The "Send" sheet before files are prepared: the video quality (the original or an offered
// quality, with expected sizes) and whether photos are compressed. Send answers the state's
// choice; closing it otherwise answers nothing. A dialog at most 420 wide on wide windows,
// else a bottom sheet.
Rectangle {
    id: sheet

    property QualitySheetState state
    property bool dialog: false

    implicitWidth: dialog ? 420 : 640
    implicitHeight: column.implicitHeight + 40
    color: dialog ? Theme.theme.dialogBackground : "transparent"
    radius: dialog ? Theme.theme.dialogRadius : 0
    Accessible.role: Accessible.Dialog
    Accessible.name: sheet.state ? sheet.state.title : ""

    Column {
        id: column

        x: 20
        y: 20
        width: parent.width - 40
        spacing: 6

        Text {
            width: parent.width
            text: sheet.state ? sheet.state.title : ""
            textFormat: Text.PlainText
            font: Theme.ts(18, 700)
            color: Theme.tokens.textHeading
            horizontalAlignment: Text.AlignLeft
            bottomPadding: 6
        }

        // The video section.
        Text {
            visible: sheet.state && sheet.state.showVideo
            width: parent.width
            text: sheet.state ? sheet.state.videoHeading : ""
            textFormat: Text.PlainText
            font: Theme.ts(13, 600)
            color: Theme.tokens.accent
            horizontalAlignment: Text.AlignLeft
            topPadding: 4
        }
        QualityOption {
            objectName: "quality-original"
            visible: sheet.state && sheet.state.showVideo
            width: parent.width
            title: sheet.state ? sheet.state.originalTitle : ""
            subtitle: sheet.state ? sheet.state.originalSubtitle : ""
            trailing: sheet.state ? sheet.state.originalTrailing : ""
            selected: sheet.state && sheet.state.videoChoice === 0
            onTapped: sheet.state.videoChoice = 0
        }
        Repeater {
            model: sheet.state && sheet.state.showVideo ? sheet.state.videoOptions : []

            QualityOption {
                id: offered

                required property var modelData

                objectName: "quality-" + modelData.lines
                width: column.width
                title: modelData.title
                trailing: modelData.trailing
                selected: sheet.state.videoChoice === offered.modelData.lines
                onTapped: sheet.state.videoChoice = offered.modelData.lines
            }
        }

        // The photo section: two choices side by side.
        Text {
            visible: sheet.state && sheet.state.showPhotos
            width: parent.width
            text: sheet.state ? sheet.state.photosHeading : ""
            textFormat: Text.PlainText
            font: Theme.ts(13, 600)
            color: Theme.tokens.accent
            horizontalAlignment: Text.AlignLeft
            topPadding: 8
        }
        Row {
            visible: sheet.state && sheet.state.showPhotos
            width: parent.width
            spacing: 8

            QualityOption {
                objectName: "photos-compressed"
                width: (parent.width - 8) / 2
                title: sheet.state ? sheet.state.compressedTitle : ""
                subtitle: sheet.state ? sheet.state.compressedSubtitle : ""
                selected: sheet.state && sheet.state.compressPhotos
                onTapped: sheet.state.compressPhotos = true
            }
            QualityOption {
                objectName: "photos-original"
                width: (parent.width - 8) / 2
                title: sheet.state ? sheet.state.photoOriginalTitle : ""
                subtitle: sheet.state ? sheet.state.photoOriginalSubtitle : ""
                selected: sheet.state && !sheet.state.compressPhotos
                onTapped: sheet.state.compressPhotos = false
            }
        }

        Item {
            width: 1
            height: 10
        }
        KitButton {
            objectName: "quality-send"
            width: parent.width
            text: sheet.state ? sheet.state.sendText : ""
            icon.name: ""
            onClicked: Nav.close(sheet, sheet.state.answer())

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                anchors.rightMargin: 18
                name: "send"
                size: 20
                color: Theme.theme.buttonForeground
            }
        }
    }
}
