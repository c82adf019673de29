import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit

// The kit's one-line text field: the theme's input look (fill, border, focus border, text and
// hint colours) in every theme, with the kit's text menu. A disabled field keeps its text
// readable in the secondary text colour.
//
//   KitTextField { placeholderText: S.t("Your name", "نام شما"); onTextEdited: form.name = text }
TextField {
    id: field

    /// The field's text menu (its `moreGroups` add entries).
    readonly property alias textMenu: menu

    font: Theme.ts(16)
    color: enabled ? Theme.tokens.text : Theme.tokens.textSecondary
    placeholderTextColor: Theme.theme.inputHintColor
    selectionColor: Theme.tokens.selection
    selectedTextColor: Theme.tokens.text
    leftPadding: 14
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12
    verticalAlignment: TextInput.AlignVCenter
    selectByMouse: true

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 48
        color: field.enabled ? Theme.theme.inputFill : Theme.tokens.fill
        radius: Theme.theme.inputRadius
        border.width: field.activeFocus ? Theme.theme.inputFocusedBorder.width : Theme.theme.inputBorder.width
        border.color: field.activeFocus ? Theme.theme.inputFocusedBorder.color : Theme.theme.inputBorder.color
    }
    TextMenuArea {
        id: menu

        anchors.fill: parent
        field: field
    }
}
