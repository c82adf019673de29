import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit

// A borderless field inside a card row: an icon, then the text. One line gives a one-line field
// with the icon centred; more lines give a field that grows up to `maxLines` with the icon at
// the top. `input` is the field itself (for formatters: `ThousandsFormatter { field: f.input }`).
//
//   CardField { label: S.t("Amount", "مبلغ"); icon: "payments"; ltr: true; onChanged: t => ... }
Item {
    id: card

    property string label
    property string icon
    property string hint
    property string prefix
    /// An error under the field; empty for none.
    property string error
    property bool ltr: false
    property int maxLines: 1
    /// The most characters it holds (TextLimit); 0: no limit.
    property int maxLength: 0
    property bool autofocus: false
    property string text
    readonly property bool multiline: maxLines > 1
    /// The field itself: a TextInput for one line, a TextEdit for more.
    readonly property Item input: multiline ? area : line
    /// The one-line field (for input formatters).
    readonly property TextInput lineField: line
    signal changed(string text)

    width: parent ? parent.width : implicitWidth
    implicitWidth: 360
    implicitHeight: Math.max(holder.implicitHeight, 22 + 24) + (errorText.visible ? errorText.implicitHeight : 0)
    Accessible.role: Accessible.EditableText
    Accessible.name: label

    onTextChanged: {
        if (line.text !== text)
            line.text = text;
        if (area.text !== text)
            area.text = text;
    }
    Component.onCompleted: if (autofocus) input.forceActiveFocus()

    function edited(value) {
        card.text = value;
        card.changed(value);
    }

    Icon {
        id: glyph

        anchors.left: parent.left
        anchors.leftMargin: 16
        y: card.maxLines > 1 ? 12 : (holder.height - height) / 2
        width: 22
        height: 22
        name: card.icon
        variant: "round"
        size: 21
        color: Theme.tokens.textSecondary
    }
    Text {
        id: prefixText

        visible: card.prefix !== ""
        anchors.left: glyph.right
        anchors.leftMargin: 14 + 14
        y: (holder.height - height) / 2
        text: card.prefix
        textFormat: Text.PlainText
        font: Theme.ts(15)
        color: Theme.tokens.textSecondary
    }
    Item {
        id: holder

        anchors.left: prefixText.visible ? prefixText.right : glyph.right
        anchors.leftMargin: prefixText.visible ? 0 : 14
        anchors.right: parent.right
        height: card.multiline ? area.height : line.implicitHeight
        implicitHeight: height

        TextField {
            id: line

            visible: !card.multiline
            width: parent.width
            LayoutMirroring.enabled: card.ltr ? false : S.rtl
            leftPadding: prefixText.visible ? 4 : 14
            rightPadding: 12
            topPadding: 4
            bottomPadding: 4
            implicitHeight: 46
            font: Theme.ts(15)
            color: Theme.tokens.text
            selectionColor: Theme.tokens.selection
            placeholderText: card.hint !== "" ? card.hint : card.label
            placeholderTextColor: Theme.tokens.textHint
            horizontalAlignment: TextInput.AlignLeft
            verticalAlignment: TextInput.AlignVCenter
            // Only the field shown keeps the limit: the other follows it.
            TextLimit.maximum: card.multiline ? 0 : card.maxLength
            background: null
            onTextChanged: if (text !== card.text) card.edited(line.text)

            TextMenuArea {
                anchors.fill: parent
                field: line
            }
        }
        TextArea {
            id: area

            visible: card.multiline
            width: parent.width
            LayoutMirroring.enabled: card.ltr ? false : S.rtl
            leftPadding: prefixText.visible ? 4 : 14
            rightPadding: 12
            topPadding: 12
            bottomPadding: 12
            height: Math.min(implicitHeight, Math.ceil(areaMetrics.lineSpacing * card.maxLines) + topPadding + bottomPadding)
            font: Theme.ts(15)
            color: Theme.tokens.text
            selectionColor: Theme.tokens.selection
            placeholderText: card.hint !== "" ? card.hint : card.label
            placeholderTextColor: Theme.tokens.textHint
            horizontalAlignment: TextEdit.AlignLeft
            wrapMode: TextEdit.Wrap
            background: null
            TextLimit.maximum: card.multiline ? card.maxLength : 0
            onTextChanged: if (activeFocus && text !== card.text) card.edited(area.text)

            FontMetrics {
                id: areaMetrics

                font: area.font
            }
            TextMenuArea {
                anchors.fill: parent
                field: area
            }
        }
    }
    Text {
        id: errorText

        visible: card.error !== ""
        anchors.top: holder.bottom
        anchors.left: holder.left
        anchors.leftMargin: 14
        anchors.right: parent.right
        text: card.error
        textFormat: Text.PlainText
        font: Theme.ts(12)
        color: Theme.tokens.danger
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }

}
