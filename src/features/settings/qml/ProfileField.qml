import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit

// A field of the profile page: a small grey caption over a borderless field; the whole padded
// row gives the field its focus. One line: Enter runs `submitted`. More lines (`multiline`):
// up to 300 characters, 1 to 6 lines shown, Enter adds a line.
Item {
    id: row

    property string label
    property string hint
    property string text
    property bool ltr: false
    property bool multiline: false
    property int inputHints: Qt.ImhNone
    readonly property Item input: multiline ? area : line
    signal edited(string text)
    signal submitted

    width: parent ? parent.width : implicitWidth
    implicitWidth: 360
    implicitHeight: caption.height + (multiline ? area.height : line.height) + 20
    Accessible.role: Accessible.EditableText
    Accessible.name: label

    onTextChanged: {
        if (line.text !== text)
            line.text = text;
        if (area.text !== text)
            area.text = text;
    }

    FontMetrics {
        id: metrics

        font: area.font
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.input.forceActiveFocus()
    }
    Text {
        id: caption

        x: 16
        y: 10
        width: parent.width - 32
        text: row.label
        textFormat: Text.PlainText
        font: Theme.ts(12.5, 600)
        color: Theme.tokens.textSecondary
        horizontalAlignment: Text.AlignLeft
        Accessible.ignored: true
    }
    TextField {
        id: line

        visible: !row.multiline
        anchors.top: caption.bottom
        x: 16
        width: parent.width - 32
        leftPadding: 0
        rightPadding: 0
        topPadding: 4
        bottomPadding: 2
        background: null
        font: Theme.ts(16)
        color: Theme.tokens.text
        selectionColor: Theme.tokens.selection
        selectedTextColor: Theme.tokens.text
        placeholderText: row.hint
        placeholderTextColor: Theme.tokens.textHint
        selectByMouse: true
        inputMethodHints: row.inputHints
        horizontalAlignment: row.ltr || !S.rtl ? TextInput.AlignLeft : TextInput.AlignRight
        LayoutMirroring.enabled: false
        Accessible.name: row.label
        onTextEdited: {
            row.text = text;
            row.edited(text);
        }
        onAccepted: row.submitted()
    }
    TextArea {
        id: area

        visible: row.multiline
        anchors.top: caption.bottom
        x: 16
        width: parent.width - 32
        height: Math.min(implicitHeight, topPadding + bottomPadding + 6 * metrics.lineSpacing)
        leftPadding: 0
        rightPadding: 0
        topPadding: 4
        bottomPadding: 2
        background: null
        font: Theme.ts(16)
        color: Theme.tokens.text
        selectionColor: Theme.tokens.selection
        selectedTextColor: Theme.tokens.text
        placeholderText: row.hint
        placeholderTextColor: Theme.tokens.textHint
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        TextLimit.maximum: row.multiline ? 300 : 0
        Accessible.name: row.label
        onTextChanged: {
            if (!row.multiline || text === row.text)
                return;
            row.text = text;
            row.edited(text);
        }
    }
}
