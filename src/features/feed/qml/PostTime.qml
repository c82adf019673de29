import QtQuick
import Quorel.Features.Feed
import Quorel.Ui

// The post page's time line: the time and the date, then the views when there are any
// ("14:05 · 30 Dec 2026 · 1.2K Views").
//
//   PostTime { width: parent.width; post: page.post }
Item {
    id: line

    property var post

    implicitHeight: 12 + label.implicitHeight + 8

    PostViewModel {
        id: view

        post: line.post
    }

    Text {
        id: label

        objectName: "post-time"
        y: 12
        width: parent.width
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        // The stamp and the count are the application's own texts (digits, the calendar's
        // names): nothing in them is markup.
        text: view.stamp
              + (view.viewsText !== ""
                 ? " · <b><font color=\"" + Theme.tokens.text + "\">" + view.viewsText + "</font></b> "
                   + S.t("Views", "بازدید")
                 : "")
        font: Theme.ts(14)
        color: Theme.tokens.textSecondary
    }
}
