import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit

// A one-line search field with the theme's input look. The caller follows the text through
// `changed`.
//
//   SearchBox { autofocus: true; onChanged: text => model.query = text }
TextField {
    id: box

    property string hint
    property bool autofocus: false
    signal changed(string text)

    placeholderText: hint !== "" ? hint : S.t("Search", "جستجو")
    placeholderTextColor: Theme.theme.inputHintColor
    font: Theme.ts(16)
    color: Theme.tokens.text
    selectionColor: Theme.tokens.selection
    // Room for the icon at the start edge, whichever side that is.
    leftPadding: S.rtl ? 12 : 12 + 20 + 10
    rightPadding: S.rtl ? 12 + 20 + 10 : 12
    topPadding: 14
    bottomPadding: 14
    inputMethodHints: Qt.ImhNoAutoUppercase
    horizontalAlignment: TextInput.AlignLeft
    onTextEdited: box.changed(box.text)
    Component.onCompleted: if (autofocus) forceActiveFocus()

    background: Rectangle {
        color: Theme.theme.inputFill
        radius: Theme.theme.inputRadius
        border.width: box.activeFocus ? Theme.theme.inputFocusedBorder.width : Theme.theme.inputBorder.width
        border.color: box.activeFocus ? Theme.theme.inputFocusedBorder.color : Theme.theme.inputBorder.color

        Icon {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            variant: "round"
            size: 20
            color: Theme.tokens.textSecondary
        }
    }
    TextMenuArea {
        anchors.fill: parent
        field: box
    }
}
