import QtQuick
import Quorel.Ui

// One tappable line of small semibold secondary text in the comments view: a comment's Reply
// and the links under a comment ("View 3 replies", "Hide replies", "Show 2 more replies",
// "Continue this thread"). Dimmed and still while `active` is false.
//
//   CommentLinkText { text: S.t("Reply", "پاسخ"); onTapped: comments.answer(id) }
Text {
    id: link

    property bool active: true

    signal tapped

    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    font: Theme.ts(12.5, Font.DemiBold)
    color: Theme.tokens.textSecondary
    opacity: active ? 1 : 0.5
    topPadding: 4
    bottomPadding: 4
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (link.active) link.tapped()

    MouseArea {
        anchors.fill: parent
        enabled: link.active
        cursorShape: Qt.PointingHandCursor
        onClicked: link.tapped()
    }
}
