pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Features.Polls
import Quorel.Kit
import Quorel.Ui

// A live poll: the server's latest copy of poll `pollId`. While nothing has arrived a small
// box with a spinner (an error mark after a failure); then the head (not in a post), the
// question, one row per answer (the first answers only of a poll with very many, and a line
// telling how many more there are) and the foot line with "Close poll" when this user may end
// it. 300 wide, or the full width in a post.
//
//   PollCard { pollId: meta.poll; own: bubble.own }
//   PollCard { pollId: post.poll; inPost: true; width: parent.width }
Item {
    id: card

    property double pollId
    /// The card stands in the user's own message bubble.
    property bool own: false
    /// The card stands in a feed post.
    property bool inPost: false
    property color textColour: inPost ? Theme.tokens.text
                                      : own ? Theme.tokens.ownBubbleText : Theme.tokens.peerBubbleText
    readonly property color accentColour: own ? "#FFFFFF" : Theme.tokens.accent
    readonly property alias model: pollModel
    readonly property var view: pollModel.view
    readonly property real natural: inPost ? width : (pollModel.state === "ready" ? 300 : 280)

    implicitWidth: natural
    implicitHeight: pollModel.state === "ready" && bodyMaker.count > 0
                    ? (bodyMaker.itemAt(0) as Column).implicitHeight : 80

    function askClose() {
        Nav.confirm(card, pollModel.closeQuestion(), {
            confirmText: S.t("Close poll", "پایان نظرسنجی")
        }).then(yes => { if (yes) pollModel.close() })
    }

    PollCardModel {
        id: pollModel

        pollId: card.pollId
    }

    // The spinner and the body exist only while they show.
    Repeater {
        model: pollModel.state === "loading" ? 1 : 0

        BusyIndicator {
            objectName: "pollSpinner"
            anchors.centerIn: parent
            running: true
            width: 22
            height: 22
            padding: 0
        }
    }
    Icon {
        objectName: "pollError"
        anchors.centerIn: parent
        visible: pollModel.state === "failed"
        name: "error_outline"
        size: 24
        color: card.textColour
    }
    Repeater {
        id: bodyMaker

        model: pollModel.state === "ready" ? 1 : 0

        Column {
            id: body

            width: card.width
            spacing: 8

            Row {
                visible: !card.inPost
                spacing: 6

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "poll"
                    size: 16
                    color: card.accentColour
                }
                Text {
                    objectName: "pollHead"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.view.head ?? ""
                    textFormat: Text.PlainText
                    font: Theme.ts(12, 500)
                    color: Qt.rgba(card.textColour.r, card.textColour.g, card.textColour.b, 0.75)
                }
            }
            Text {
                objectName: "pollQuestion"
                width: parent.width
                text: card.view.question ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.ts(15, 600)
                color: card.textColour
            }
            Repeater {
                model: card.view.rows ?? []

                PollOption {
                    required property var modelData
                    required property int index

                    objectName: "pollOption"
                    width: body.width
                    text: modelData.text
                    share: modelData.share
                    percent: modelData.percent
                    chosen: modelData.chosen
                    multiple: !!card.view.multiple
                    tappable: !card.view.closed
                    textColour: card.textColour
                    accentColour: card.accentColour
                    onTapped: pollModel.vote(index)
                }
            }
            Text {
                objectName: "pollMore"
                width: parent.width
                visible: text !== ""
                text: card.view.more ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.ts(13, 400)
                color: Qt.rgba(card.textColour.r, card.textColour.g, card.textColour.b, 0.7)
            }
            Item {
                width: parent.width
                height: Math.max(foot.implicitHeight, closeButton.implicitHeight)

                Text {
                    id: foot

                    objectName: "pollFoot"
                    anchors.left: parent.left
                    anchors.right: closeButton.visible ? closeButton.left : parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.view.foot ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(12, 400)
                    color: Qt.rgba(card.textColour.r, card.textColour.g, card.textColour.b, 0.7)
                }
                Text {
                    id: closeButton

                    objectName: "pollClose"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !!card.view.canClose
                    text: S.t("Close poll", "پایان نظرسنجی")
                    textFormat: Text.PlainText
                    font: Theme.ts(12, 600)
                    color: card.accentColour

                    TapHandler {
                        onTapped: card.askClose()
                    }
                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                }
            }
        }
    }
}
