import QtQuick
import QtQuick.Controls.Basic
import Quorel.Features.Feed
import Quorel.Kit
import Quorel.Text
import Quorel.Ui

// The comments view's composer: the text field in a rounded box, then the round send button,
// laid out left to right in either language; the field writes in the interface's direction,
// grows from one line up to four and holds at most 2000 characters. A key press goes first to
// the user's send key (Enter, or Ctrl+Enter): a key that sends runs `send` (nothing while a
// comment is on its way); the other Enter keys write a new line.
//
//   CommentComposer { width: list.width; comments: model }
Item {
    id: composer

    required property CommentsModel comments
    readonly property alias field: field

    function focusField() {
        field.forceActiveFocus();
    }

    function send() {
        if (!composer.comments.sending)
            composer.comments.send();
    }

    implicitHeight: box.height + 16
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Rectangle {
        id: box

        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.right: sendButton.left
        anchors.rightMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        height: flick.height + 4
        radius: 20
        color: Theme.tokens.fillAlt

        Flickable {
            id: flick

            x: 6
            y: 2
            width: parent.width - 12
            height: Math.min(field.implicitHeight, Math.ceil(metrics.lineSpacing * 4) + field.topPadding
                             + field.bottomPadding)
            contentWidth: width
            contentHeight: field.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height

            TextArea.flickable: TextArea {
                id: field

                objectName: "comment-field"
                placeholderText: S.t("Write a comment…", "نظرتان را بنویسید…")
                placeholderTextColor: Theme.tokens.textHint
                font: Theme.ts(15)
                color: Theme.tokens.text
                selectionColor: Theme.tokens.selection
                selectedTextColor: Theme.tokens.text
                wrapMode: TextEdit.Wrap
                horizontalAlignment: S.rtl ? TextEdit.AlignRight : TextEdit.AlignLeft
                inputMethodHints: Qt.ImhMultiLine
                padding: 8
                background: null
                TextLimit.maximum: 2000
                text: composer.comments.text
                onTextChanged: if (composer.comments.text !== text) composer.comments.text = text
                Keys.onPressed: event => {
                    if (!composer.comments.keySends(event.key, event.modifiers, event.isAutoRepeat))
                        return;
                    event.accepted = true;
                    composer.send();
                }

                TextMenuArea {
                    anchors.fill: parent
                    field: field
                }
            }
        }
        FontMetrics {
            id: metrics

            font: field.font
        }
    }
    Item {
        id: sendButton

        objectName: "send-comment"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        width: 40
        height: 40
        enabled: !composer.comments.sending
        opacity: enabled ? 1 : 0.5
        Accessible.role: Accessible.Button
        Accessible.name: S.t("Send", "ارسال")
        Accessible.onPressAction: composer.send()

        DiagonalGradient {
            anchors.fill: parent
            radius: width / 2
            colors: Surfaces.accentGradient(Theme.tokens.accent)
        }
        Icon {
            anchors.centerIn: parent
            name: "send"
            variant: "round"
            size: 20
            color: "white"
        }
        MouseArea {
            id: sendArea

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: composer.send()
        }
        KitToolTip {
            shown: sendArea.containsMouse
            text: S.t("Send", "ارسال")
        }
    }
}
