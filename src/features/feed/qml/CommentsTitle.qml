import QtQuick
import Quorel.Ui

// The comments view's title: "Comments", or the count and " comments", in bold.
//
//   CommentsTitle { width: parent.width; text: view.title }
Text {
    objectName: "comments-title"
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 10
    textFormat: Text.PlainText
    elide: Text.ElideRight
    font: Theme.ts(16, Font.Bold)
    color: Theme.tokens.textHeading
}
