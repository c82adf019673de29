import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit

// The one-field text dialog: the title, a field holding `initial`, Cancel and Save. The text
// is returned exactly as typed, empty included.
Rectangle {
    id: dialog

    property string title
    property string hint
    property string initial
    property int maxLines: 1
    property string confirmText
    /// The field holds an address: written left to right, with the keyboard for addresses.
    property bool leftToRight: false
    /// Enter answers with the text, as the confirm button does.
    property bool submitOnEnter: false

    implicitWidth: 400 + 48
    implicitHeight: column.implicitHeight + 24 + 8
    color: Theme.theme.dialogBackground
    radius: Theme.theme.dialogRadius
    border.width: Theme.theme.dialogSide.width
    border.color: Theme.theme.dialogSide.color
    Accessible.role: Accessible.Dialog

    // A one-line field takes no line break; with submitOnEnter, Enter answers.
    function enter(event) {
        event.accepted = maxLines === 1;
        if (event.accepted && submitOnEnter)
            Nav.close(dialog, field.text);
    }
    Accessible.name: title

    Column {
        id: column

        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16

        Text {
            width: parent.width
            text: dialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.ts(17, 600)
            color: Theme.tokens.textHeading
        }
        TextArea {
            id: field

            objectName: "promptField"
            width: 400
            height: Math.ceil(fontMetrics.lineSpacing * dialog.maxLines) + topPadding + bottomPadding
            text: dialog.initial
            placeholderText: dialog.hint
            placeholderTextColor: Theme.theme.inputHintColor
            font: Theme.ts(16)
            color: Theme.tokens.text
            wrapMode: dialog.maxLines > 1 ? TextEdit.Wrap : TextEdit.NoWrap
            // An address starts at the left edge in either language (a mirrored layout turns the
            // alignment round).
            horizontalAlignment: dialog.leftToRight ? (LayoutMirroring.enabled ? TextEdit.AlignRight : TextEdit.AlignLeft) : undefined
            inputMethodHints: dialog.leftToRight ? Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase : Qt.ImhNone
            focus: true
            padding: 14
            background: Rectangle {
                color: Theme.theme.inputFill
                radius: Theme.theme.inputRadius
                border.width: field.activeFocus ? Theme.theme.inputFocusedBorder.width : Theme.theme.inputBorder.width
                border.color: field.activeFocus ? Theme.theme.inputFocusedBorder.color : Theme.theme.inputBorder.color
            }
            Keys.onReturnPressed: event => dialog.enter(event)
            Keys.onEnterPressed: event => dialog.enter(event)
            Component.onCompleted: forceActiveFocus()

            FontMetrics {
                id: fontMetrics

                font: field.font
            }
            TextMenuArea {
                anchors.fill: parent
                field: field
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: -16
            spacing: 8

            DialogButton {
                text: S.cancel
                onClicked: Nav.close(dialog)
            }
            DialogButton {
                text: dialog.confirmText
                strong: true
                ink: Theme.tokens.link
                onClicked: Nav.close(dialog, field.text)
            }
        }
    }
}
