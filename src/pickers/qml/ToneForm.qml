import QtQuick

// One skin-tone form in the emoji picker's tone chooser.
Item {
    id: form

    required property string modelData
    signal chosen(string emoji)

    width: 40
    height: 40

    Text {
        anchors.centerIn: parent
        text: form.modelData
        textFormat: Text.PlainText
        font.family: "Noto Color Emoji"
        font.pixelSize: 26
    }

    MouseArea {
        anchors.fill: parent
        onClicked: form.chosen(form.modelData)
    }
}
