import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Onboarding

// The @username input: "@ " before the name, left to right, the suggestion button, and the
// server's verdict below.
Column {
    id: root

    property UsernameFieldModel model
    property bool suggest: false
    signal submitted

    spacing: 6

    KitTextField {
        id: input

        objectName: "username"
        width: parent.width
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        horizontalAlignment: TextInput.AlignLeft
        // The name starts right after the "@ " whatever font draws it.
        leftPadding: 14 + Math.max(20, at.implicitWidth)
        rightPadding: root.suggest ? 44 : 12
        text: root.model ? root.model.text : ""
        placeholderText: "username"
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhPreferLatin
        focus: true
        Accessible.name: S.t("Username", "نام کاربری")
        onTextEdited: if (root.model) root.model.edit(text)
        onAccepted: root.submitted()
        Component.onCompleted: {
            forceActiveFocus();
            cursorPosition = text.length;
        }

        Text {
            id: at

            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: "@ "
            textFormat: Text.PlainText
            font: input.font
            color: Theme.tokens.textSecondary
        }
        HeaderIcon {
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            visible: root.suggest
            enabled: root.model && !root.model.suggesting
            opacity: enabled ? 1 : 0.4
            icon: "casino"
            tooltip: S.t("Another suggestion", "پیشنهاد دیگر")
            onPressed: root.model.suggest()
        }
    }
    Text {
        width: parent.width
        height: Math.max(implicitHeight, 18)
        text: root.model ? root.model.statusText : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.ts(13)
        color: root.model && root.model.state === "available" ? Theme.tokens.successStrong
                                                              : Theme.tokens.danger
    }
}
