pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit

// The kit's action sheet under a heading of its own ("Add to highlight").
ActionSheet {
    id: sheet

    property string heading

    header: heading !== "" ? headingView : null

    Component {
        id: headingView

        Text {
            objectName: "highlightSheetHeading"
            topPadding: 4
            text: sheet.heading
            textFormat: Text.PlainText
            font: Theme.ts(15, 700)
            color: Theme.tokens.text
        }
    }
}
