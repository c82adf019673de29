import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit

// The one-time-code field of sign-in: left to right and centred in both languages; Persian and
// Arabic-Indic digits are kept as Latin ones, everything else is dropped, and the text stops at
// `length`. `complete` fires whenever the text holds exactly `length` digits.
//
//   CodeField { length: 6; error: model.wrongCode; onComplete: code => model.verify(code) }
TextField {
    id: field

    property int length: 6
    property bool error: false
    signal complete(string code)

    LayoutMirroring.enabled: false
    horizontalAlignment: TextInput.AlignHCenter
    topPadding: 16
    bottomPadding: 16
    leftPadding: 0
    rightPadding: 0
    font.family: Theme.ts(30, 600).family
    font.pixelSize: Theme.ts(30, 600).pixelSize
    font.weight: Theme.ts(30, 600).weight
    font.letterSpacing: 14
    color: error ? Theme.tokens.danger : Theme.tokens.textHeading
    selectionColor: Theme.tokens.selection
    placeholderText: "•".repeat(Math.max(0, length))
    placeholderTextColor: Theme.tokens.textHint
    inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
    focus: true
    Accessible.name: S.t("Code", "کد")

    // The text as last kept: an edit that the filters undo changes nothing.
    property string kept

    onTextEdited: {
        const code = Widgets.codeText(text, length);
        if (code !== text)
            text = code;
        if (code === kept)
            return;
        kept = code;
        if (code.length === length)
            field.complete(code);
    }
    Component.onCompleted: forceActiveFocus()

    background: Rectangle {
        color: Theme.tokens.fill
        radius: 14
        border.width: field.activeFocus ? 1.5 : 1
        border.color: field.error ? Theme.tokens.danger
                                  : (field.activeFocus ? Theme.tokens.accent : Theme.tokens.separator)
    }
    TextMenuArea {
        anchors.fill: parent
        field: field
    }
}
