pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Stories

// Below the story: for one's own story a pill with its views (tap: who viewed it); for someone
// else's the reply bar, with the six quick reactions above it while the field has the keyboard;
// for a story whose replies are closed a note saying so.
Item {
    id: bar

    property StoryViewerModel viewer
    /// Where the keyboard goes when typing ends.
    property Item focusHome
    readonly property bool typing: viewer ? viewer.typing : false
    readonly property bool ownStory: viewer ? viewer.mine : false
    readonly property bool closedStory: viewer ? viewer.ended : false

    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    function endTyping() {
        if (!field.activeFocus)
            return;
        // The field gives up its place in the focus chain first, or the viewer would hand the
        // keyboard straight back to it.
        field.focus = false;
        if (bar.focusHome)
            bar.focusHome.forceActiveFocus();
    }

    onTypingChanged: if (!typing) endTyping()

    Connections {
        target: bar.viewer

        function onTypingEndRequested() {
            bar.endTyping();
        }
    }

    // One's own story: its views.
    Glass {
        objectName: "story-views"
        visible: bar.ownStory
        anchors.centerIn: parent
        width: views.implicitWidth + 28
        height: 36
        radius: 18
        shadow: false
        tint: "black"
        tintOpacity: 0.45

        Row {
            id: views

            anchors.centerIn: parent
            spacing: 6

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "visibility"
                size: 18
                color: "white"
            }
            Text {
                objectName: "storyViewsText"
                anchors.verticalCenter: parent.verticalCenter
                text: bar.viewer ? bar.viewer.viewsText : ""
                textFormat: Text.PlainText
                color: "white"
                font: Theme.ts(14, 600)
            }
        }
        TapHandler {
            onTapped: bar.viewer.showViewers()
        }
        Accessible.role: Accessible.Button
        Accessible.name: bar.viewer ? bar.viewer.viewsText : ""
    }

    // Someone else's story whose replies are closed.
    Text {
        objectName: "storyRepliesClosed"
        visible: !bar.ownStory && bar.closedStory
        anchors.centerIn: parent
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: S.t("Replies and reactions are closed for this story",
                  "پاسخ و واکنش برای این استوری بسته است")
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.5)
        font: Theme.ts(13)
    }

    // Someone else's story: the quick reactions while typing, over the story. Touches here,
    // between the reactions too, neither reach the story below nor take the keyboard from the
    // field.
    Item {
        objectName: "story-reactions"
        visible: !bar.ownStory && !bar.closedStory && bar.typing
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: reply.top
        anchors.bottomMargin: 12
        width: reactions.width
        height: reactions.height
        opacity: bar.viewer && bar.viewer.sending ? 0.5 : 1

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }
        Row {
            id: reactions

            spacing: 10

            Repeater {
                model: bar.viewer ? bar.viewer.reactions : []

                delegate: Text {
                    id: reaction

                    required property string modelData

                    objectName: "storyReaction"
                    width: 44
                    height: 44
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: modelData
                    textFormat: Text.PlainText
                    font.pixelSize: 30
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData

                    TapHandler {
                        enabled: !bar.viewer.sending
                        onTapped: bar.viewer.react(reaction.modelData)
                    }
                }
            }
        }
    }

    Glass {
        id: reply

        objectName: "story-reply-bar"
        visible: !bar.ownStory && !bar.closedStory
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: 44
        radius: 22
        shadow: false
        tint: "black"
        tintOpacity: 0.45

        // The send button stays at the right end in every language.
        Item {
            anchors.fill: parent
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            TextInput {
                id: field

                objectName: "storyReplyField"
                anchors.left: parent.left
                anchors.right: send.left
                anchors.leftMargin: 16
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                clip: true
                color: "white"
                selectionColor: Theme.tokens.accent
                font: Theme.ts(15)
                horizontalAlignment: S.rtl ? TextInput.AlignRight : TextInput.AlignLeft
                text: bar.viewer ? bar.viewer.replyText : ""
                onTextEdited: bar.viewer.replyText = text
                onActiveFocusChanged: if (bar.viewer) bar.viewer.setTyping(activeFocus)
                onAccepted: bar.viewer.submitReply()
                Keys.onEscapePressed: bar.endTyping()
                Accessible.name: S.t("Reply…", "پاسخ…")

                Text {
                    anchors.fill: parent
                    visible: field.text === ""
                    horizontalAlignment: field.horizontalAlignment
                    verticalAlignment: Text.AlignVCenter
                    text: S.t("Reply…", "پاسخ…")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font: field.font
                }
            }
            Item {
                id: send

                objectName: "storySend"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36

                StoryCornerButton {
                    anchors.centerIn: parent
                    visible: !(bar.viewer && bar.viewer.sending)
                    icon: "send"
                    tooltip: S.t("Send", "ارسال")
                    onClicked: bar.viewer.submitReply()
                }
                StorySpinner {
                    anchors.centerIn: parent
                    visible: bar.viewer !== null && bar.viewer.sending
                    size: 20
                }
            }
        }
    }
}
