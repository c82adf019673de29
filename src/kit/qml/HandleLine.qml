import QtQuick
import Quorel.Ui
import Quorel.Kit

// "@handle" on one left-to-right line at the start of the reading direction, cut with an
// ellipsis; nothing for a blank handle.
//
//   HandleLine { handle: user.username; font: Theme.ts(13); color: Theme.tokens.textSecondary }
Text {
    id: line

    property var handle
    readonly property string shown: Widgets.handleText(handle)

    visible: shown !== ""
    // A left-to-right mark keeps the line left to right whatever the handle holds.
    text: shown !== "" ? "\u200E" + shown : ""
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignLeft
    elide: Text.ElideRight
    maximumLineCount: 1
    wrapMode: Text.NoWrap
    Accessible.name: shown
}
