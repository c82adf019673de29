import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit

// The rounded search pill of lists' top bars. `text` is the caller's buffer.
//
//   PillSearchField { text: model.query; onChanged: text => model.query = text }
Rectangle {
    id: pill

    property string hint
    property alias text: field.text
    signal changed(string text)

    implicitWidth: 240
    implicitHeight: 40
    radius: 14
    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(0, 0, 0, 0.05)
    Accessible.role: Accessible.EditableText
    Accessible.name: field.placeholderText

    Icon {
        id: glass

        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        variant: "round"
        size: 20
        color: Theme.tokens.textHint
    }
    TextField {
        id: field

        anchors.left: glass.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        placeholderText: pill.hint !== "" ? pill.hint : S.t("Search", "جستجو")
        placeholderTextColor: Theme.tokens.textHint
        font: Theme.ts(15)
        color: Theme.tokens.text
        selectionColor: Theme.tokens.selection
        verticalAlignment: TextInput.AlignVCenter
        horizontalAlignment: TextInput.AlignLeft
        inputMethodHints: Qt.ImhNoAutoUppercase
        background: null
        onTextEdited: pill.changed(field.text)

        TextMenuArea {
            anchors.fill: parent
            field: field
        }
    }
}
