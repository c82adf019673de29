pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Stories

// Who has seen one's own story: the count, then one row per viewer with a picture, a name and
// the reaction they left; "Nobody has seen it yet" when nobody has. At most 60 % of the
// window's height; the rest scrolls.
Item {
    id: sheet

    property string heading
    property string emptyText
    property StoryViewersModel entries: null
    readonly property int rows: entries ? list.count : 0

    objectName: "storyViewersSheet"
    implicitHeight: Math.min(column.implicitHeight, (Window.window ? Window.window.height : 600) * 0.6)

    Column {
        id: column

        width: parent.width
        topPadding: 4
        bottomPadding: 16

        Text {
            objectName: "storyViewersHeading"
            width: parent.width
            padding: 16
            text: sheet.heading
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: Theme.tokens.text
            font: Theme.ts(16, 700)
        }
        Text {
            objectName: "storyViewersEmpty"
            visible: sheet.rows === 0
            width: parent.width
            padding: 24
            horizontalAlignment: Text.AlignHCenter
            text: sheet.emptyText
            textFormat: Text.PlainText
            color: Theme.tokens.textSecondary
            font: Theme.ts(14)
        }
        ListView {
            id: list

            objectName: "storyViewersList"
            width: parent.width
            height: Math.min(contentHeight, (Window.window ? Window.window.height : 600) * 0.6 - 60)
            visible: sheet.rows > 0
            clip: true
            interactive: contentHeight > height
            model: sheet.entries

            delegate: Item {
                id: row

                required property string name
                required property string avatarUrl
                required property string reaction

                width: ListView.view.width
                height: 56

                Avatar {
                    id: picture

                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    size: 40
                    name: row.name
                    imageUrl: row.avatarUrl
                }
                Text {
                    anchors.left: picture.right
                    anchors.leftMargin: 12
                    anchors.right: mark.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.name
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    color: Theme.tokens.text
                    font: Theme.ts(15)
                }
                Text {
                    id: mark

                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.reaction
                    textFormat: Text.PlainText
                    font: Theme.ts(20)
                }
            }
        }
    }
}
