import QtQuick
import Quorel.Ui

// The bar over the composer's field while a message is answered or edited: the reply or edit
// icon, a title (the author, "Edit message" or "Editing caption") and one elided line (the
// message as plain text, or the caption hint), and a close button.
//
//   ComposerBar { editing: state.editingSeq > 0; title: state.barTitle; text: state.barText
//                 onClose: state.cancel() }
Item {
    id: bar

    property bool editing: false
    property string title
    property string text

    signal close

    objectName: "replyBar"
    implicitHeight: 48

    Rectangle {
        id: line

        x: bar.LayoutMirroring.enabled ? parent.width - 44 - width : 44
        y: 6
        width: 2
        height: parent.height - 12
        radius: 1
        color: Theme.tokens.accent
    }
    Icon {
        x: bar.LayoutMirroring.enabled ? parent.width - 8 - width : 8
        anchors.verticalCenter: parent.verticalCenter
        name: bar.editing ? "edit" : "reply"
        variant: "round"
        size: 24
        color: Theme.tokens.accent
    }
    Column {
        x: bar.LayoutMirroring.enabled ? 48 : 54
        width: parent.width - 54 - 48
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1

        Text {
            objectName: "replyBarTitle"
            width: parent.width
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(14, Font.DemiBold)
            color: Theme.tokens.accent
        }
        Text {
            objectName: "replyBarText"
            width: parent.width
            text: bar.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(14)
            color: Theme.tokens.textSecondary
        }
    }
    ComposerIcon {
        objectName: "replyBarClose"
        x: bar.LayoutMirroring.enabled ? 4 : parent.width - width - 4
        anchors.verticalCenter: parent.verticalCenter
        icon: "close"
        tooltip: S.t("Cancel", "انصراف")
        onPressed: bar.close()
    }
}
