import QtQuick
import Quorel.Features.Chat
import Quorel.Ui
import Quorel.Text

// A message in the compact style: no bubble, a gutter with the author's avatar on the first
// message of a run (else the time while hovered or pinned by a tap), the name line, the
// message's column and the views under it, and the status marks at the end.
//
//   FlatRow { message: model; mine: model.mine; firstInGroup: model.firstInGroup
//             name: model.authorName; MessageText { body: model.body } }
Item {
    id: flat

    property var message: ({})
    property bool mine: false
    property bool read: false
    property bool local: false
    property bool firstInGroup: false
    property string name
    property string avatarUrl
    property bool selecting: false
    property bool selected: false
    property bool highlighted: false
    /// The message's column.
    default property alias content: contentHolder.data
    /// Views under the column (inline keyboard, comments bar), 4 pixels apart.
    property alias below: belowColumn.data

    property bool hovered: hover.hovered
    property bool timeShown: false

    readonly property string time: message.createdAt ? Calendar.time(message.createdAt) : ""
    readonly property string mark: BubbleParts.deliveryMark(mine, message.state ?? 0, local, read)
    readonly property bool edited: !!message.editedAt && !message.deleted
    readonly property bool hasMarks: !!message.starred || !!message.pinnedAt || edited
        || mark !== ""

    signal authorTap
    signal toggleSelect

    implicitHeight: line.implicitHeight + (firstInGroup ? 8 : 1) + 2

    Rectangle {
        objectName: "flatBackground"
        anchors.fill: parent
        visible: color.a > 0
        color: flat.selected ? Theme.tokens.selection
            : flat.highlighted ? Qt.rgba(Theme.tokens.fill.r, Theme.tokens.fill.g,
                                         Theme.tokens.fill.b, 0.6)
            : flat.hovered ? Qt.rgba(Theme.tokens.fill.r, Theme.tokens.fill.g,
                                     Theme.tokens.fill.b, 0.35)
            : "transparent"
    }
    HoverHandler {
        id: hover
    }
    // A tap on a continuation shows its time without hovering; a second tap hides it.
    TapHandler {
        enabled: !flat.selecting && flat.message.state !== 2 && !flat.firstInGroup
        onTapped: flat.timeShown = !flat.timeShown
    }

    Row {
        id: line

        x: 12
        y: flat.firstInGroup ? 8 : 1
        width: flat.width - 24

        SelectBox {
            id: select

            selecting: flat.selecting
            selected: flat.selected
            trailing: S.rtl
            onToggleSelect: flat.toggleSelect()
        }
        Item {
            id: gutter

            width: 38
            height: flat.firstInGroup ? 36 : gutterTime.height + 3

            Avatar {
                objectName: "flatAvatar"
                visible: flat.firstInGroup
                anchors.horizontalCenter: parent.horizontalCenter
                size: 36
                name: flat.name
                imageUrl: flat.avatarUrl
                tappable: true
                onTapped: flat.authorTap()
            }
            Text {
                id: gutterTime

                objectName: "gutterTime"
                visible: !flat.firstInGroup && (flat.hovered || flat.timeShown)
                y: 3
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: flat.time
                textFormat: Text.PlainText
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 6
                font: Theme.ts(11)
                lineHeight: 1.3
                color: "#9EA2A8"
                SelectionArea.excluded: true
            }
        }
        Item {
            width: 10
            height: 1
        }
        Column {
            id: main

            width: line.width - select.width - gutter.width - 10
                - (marks.visible ? marks.width : 0)

            Row {
                objectName: "flatNameLine"
                anchors.left: parent.left
                visible: flat.firstInGroup
                spacing: 8
                SelectionArea.excluded: true

                Text {
                    id: nameText

                    width: Math.min(implicitWidth, main.width - 8 - nameTime.implicitWidth)
                    text: flat.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.ts(14.5, 700)
                    lineHeight: 1.4
                    color: Theme.tokens.textHeading

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: flat.authorTap()
                    }
                }
                Text {
                    id: nameTime

                    anchors.baseline: nameText.baseline
                    text: flat.time
                    textFormat: Text.PlainText
                    font: Theme.ts(12)
                    color: "#9EA2A8"
                }
            }
            // A row, so the content starts on the reading side in either direction.
            Row {
                id: contentHolder

                width: main.width
            }
            Column {
                id: belowColumn

                width: main.width
                topPadding: children.length > 0 ? 4 : 0
                spacing: 4
            }
        }
        Row {
            id: marks

            objectName: "flatMarks"
            visible: flat.hasMarks
            leftPadding: S.rtl ? 0 : 8
            rightPadding: S.rtl ? 8 : 0
            topPadding: flat.firstInGroup ? 4 : 3
            spacing: 4
            SelectionArea.excluded: true

            Icon {
                visible: !!flat.message.starred
                name: "star"
                size: 13
                color: Theme.tokens.warning
            }
            Icon {
                visible: !!flat.message.pinnedAt
                name: "push_pin"
                size: 13
                color: Theme.tokens.pinned
            }
            Text {
                visible: flat.edited
                text: S.t("edited", "ویرایش شده")
                textFormat: Text.PlainText
                font: Theme.ts(11.5)
                color: "#9EA2A8"
            }
            Icon {
                objectName: "flatMark"
                visible: flat.mark !== ""
                name: flat.mark === "failed" ? "error" : flat.mark === "clock" ? "schedule"
                    : flat.mark === "read" ? "done_all" : "done"
                size: flat.mark === "clock" ? 13 : 14
                color: flat.mark === "failed" ? Theme.tokens.failed
                    : flat.mark === "read" ? Theme.tokens.ticksRead : Theme.tokens.ticks
            }
        }
    }
}
