import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit

// A text field of several lines with the kit's input look: it grows with its text from
// `minLines` to `maxLines` lines, then scrolls.
//
//   EditArea { minLines: 2; maxLines: 5; text: model.description; onEdited: t => model.description = t }
ScrollView {
    id: box

    property int minLines: 2
    property int maxLines: 5
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    readonly property alias field: area
    signal edited(string text)

    readonly property real lineHeight: metrics.lineSpacing
    implicitHeight: Math.min(Math.max(area.contentHeight, lineHeight * minLines),
                             lineHeight * maxLines) + area.topPadding + area.bottomPadding
    clip: true
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    TextArea {
        id: area

        font: Theme.ts(16)
        color: Theme.tokens.text
        placeholderTextColor: Theme.theme.inputHintColor
        selectionColor: Theme.tokens.selection
        selectedTextColor: Theme.tokens.text
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        horizontalAlignment: TextEdit.AlignLeft
        leftPadding: 14
        rightPadding: 14
        topPadding: 12
        bottomPadding: 12
        selectByMouse: true
        onTextChanged: if (activeFocus) box.edited(text)

        background: Rectangle {
            color: Theme.theme.inputFill
            radius: Theme.theme.inputRadius
            border.width: area.activeFocus ? Theme.theme.inputFocusedBorder.width : Theme.theme.inputBorder.width
            border.color: area.activeFocus ? Theme.theme.inputFocusedBorder.color : Theme.theme.inputBorder.color
        }
        TextMenuArea {
            anchors.fill: parent
            field: area
        }
    }
    FontMetrics {
        id: metrics

        font: area.font
    }
}
