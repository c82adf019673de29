import QtQuick
import Quorel.Ui

// A marked stand-in for a piece of the chat page that is still to come (the header, the
// composer, the lock gate, a profile, ...): its name in the user's language and "coming soon",
// so nobody takes it for the real one.
Rectangle {
    id: standIn

    /// What it stands for, in the user's language.
    property string name
    /// One line, for pieces inside a bar.
    property bool compact: false
    /// The one line centred.
    property bool centred: false

    objectName: "standIn"
    color: compact ? "transparent" : Theme.tokens.background
    implicitHeight: compact ? label.implicitHeight : column.implicitHeight + 48

    Text {
        id: label

        visible: standIn.compact
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        horizontalAlignment: standIn.centred ? Text.AlignHCenter : Text.AlignLeft
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: standIn.name + " · " + S.t("coming soon", "به‌زودی")
        font: Theme.ts(12)
        color: Theme.tokens.textHint
    }
    Column {
        id: column

        visible: !standIn.compact
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 320)
        spacing: 8

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "construction"
            variant: "round"
            size: 40
            color: Theme.tokens.textHint
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: standIn.name
            font: Theme.ts(17, 700)
            color: Theme.tokens.textHeading
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: S.t("Coming soon: this part is not ready yet", "به‌زودی: این بخش هنوز آماده نیست")
            font: Theme.ts(12.5)
            color: Theme.tokens.textSecondary
        }
    }
}
