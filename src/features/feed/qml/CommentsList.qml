import QtQuick
import QtQuick.Controls.Basic
import Quorel.Features.Feed
import Quorel.Kit
import Quorel.Ui

// The comments of a post (a message named by `roomId` and `seq`) on screen, as the sheet and
// the panel both show them: the title (fixed above the list when nothing is drawn above the
// comments, else under `header` in the list), the status (a spinner until the first page,
// then the empty or closed note), the rows with their thread lines, the footer (a small
// spinner while older comments load, else the held replies' line), the held replies, and,
// when writing is allowed, the reply banner and the composer.
//
//   CommentsList { roomId: 12; seq: 345; count: 3; panel: false; header: postBlock
//                  onCountReported: n => sheet.count = n }
//
// `list` is the ListView that scrolls everything (the post page follows and moves it).
Item {
    id: view

    property real roomId: 0
    property real seq: 0
    /// The count the caller knows; the title then follows the model's.
    property real count: 0
    property bool write: false
    property bool panel: false
    /// Drawn above the title inside the list (the post page's post and its ancestors).
    property Component header: null
    readonly property CommentsModel model: commentsModel
    readonly property ListView list: commentsView
    readonly property string title: commentsModel.count < 1 ? S.t("Comments", "نظرها")
        : S.t(S.digits(commentsModel.count) + " comments", S.digits(commentsModel.count) + " نظر")

    signal countReported(var n)

    CommentsModel {
        id: commentsModel

        roomId: view.roomId
        seq: view.seq
        count: view.count
        write: view.write
        panel: view.panel
        hasHeader: view.header !== null
        windowWidth: Nav.windowWidth
        onCountReported: n => view.countReported(n)
        onFocusRequested: composer.focusField()
        onJumpToTop: commentsView.positionViewAtBeginning()
    }

    CommentsTitle {
        id: fixedTitle

        visible: view.header === null
        width: view.width
        height: visible ? implicitHeight : 0
        text: view.title
    }

    ListView {
        id: commentsView

        objectName: "comments-list"
        anchors.top: fixedTitle.bottom
        anchors.bottom: banner.top
        width: view.width
        clip: true
        model: commentsModel
        boundsBehavior: Flickable.StopAtBounds
        // No current row: the list never scrolls by itself to keep one in view.
        currentIndex: -1
        keyNavigationEnabled: false
        reuseItems: false
        cacheBuffer: 400

        // Told on the next turn: a page asked for changes the model's state, which the bindings
        // that moved the list may be reading.
        onContentYChanged: scrollReport.restart()
        onContentHeightChanged: scrollReport.restart()
        onHeightChanged: scrollReport.restart()

        Timer {
            id: scrollReport

            interval: 0
            onTriggered: commentsModel.scrolled(commentsView.contentY - commentsView.originY,
                                                Math.max(0, commentsView.contentHeight - commentsView.height))
        }

        header: Column {
            width: commentsView.width // qmllint disable unqualified

            Loader {
                active: view.header !== null // qmllint disable unqualified
                width: parent.width
                sourceComponent: view.header // qmllint disable unqualified
            }
            CommentsTitle {
                visible: view.header !== null // qmllint disable unqualified
                width: parent.width
                text: view.title // qmllint disable unqualified
            }
            Item {
                objectName: "comments-status"
                width: parent.width
                height: commentsModel.first || commentsView.count === 0 ? 96 : 0 // qmllint disable unqualified
                visible: height > 0

                BusyIndicator {
                    objectName: "comments-spinner"
                    anchors.centerIn: parent
                    visible: commentsModel.first // qmllint disable unqualified
                    running: visible
                }
                Text {
                    objectName: "comments-empty"
                    anchors.centerIn: parent
                    width: parent.width - 32
                    visible: !commentsModel.first && commentsView.count === 0 // qmllint disable unqualified
                    horizontalAlignment: Text.AlignHCenter
                    text: commentsModel.enabled ? S.t("No comments yet. Be the first.", "هنوز نظری نیست. اولین نفر باشید.") // qmllint disable unqualified
                        : S.t("Comments are closed for this channel.", "نظر دادن در این کانال بسته است.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.ts(14)
                    color: Theme.tokens.textSecondary
                }
            }
        }

        delegate: CommentRow {
            comments: commentsModel // qmllint disable unqualified
        }

        // The held replies come after every other row: their line heads their section.
        section.property: "held"
        section.criteria: ViewSection.FullString
        section.delegate: Loader {
            required property string section

            width: commentsView.width // qmllint disable unqualified
            active: section === "true"
            sourceComponent: HeldCommentsLine {
                width: commentsView.width // qmllint disable unqualified
                comments: commentsModel // qmllint disable unqualified
            }
        }

        footer: Item {
            width: commentsView.width // qmllint disable unqualified
            height: more.visible ? 48 : heldLine.visible ? heldLine.implicitHeight : 8

            BusyIndicator {
                id: more

                anchors.centerIn: parent
                width: 28
                height: 28
                visible: commentsModel.more && !commentsModel.first // qmllint disable unqualified
                running: visible
            }
            HeldCommentsLine {
                id: heldLine

                width: parent.width
                visible: !more.visible && commentsModel.held > 0 && !commentsModel.heldShown // qmllint disable unqualified
                comments: commentsModel // qmllint disable unqualified
            }
        }
    }

    // Whom the next comment answers, above the composer.
    Rectangle {
        id: banner

        objectName: "comments-reply-banner"
        // The answered comment's map (a var, so that its members read as the server sent them).
        readonly property var answered: commentsModel.replyTo
        readonly property bool shown: commentsModel.enabled && answered.id !== undefined

        anchors.bottom: composer.top
        width: view.width
        height: shown ? 40 : 0
        visible: shown
        color: Theme.tokens.surfaceMuted

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: cancel.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: S.t("Replying to ", "پاسخ به ")
                + (typeof banner.answered.display_name === "string" ? banner.answered.display_name : "")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.ts(13)
            color: Theme.tokens.textSecondary
        }
        CommentIconButton {
            id: cancel

            objectName: "comments-reply-cancel"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            icon: "close"
            tip: S.t("Cancel", "انصراف")
            onTapped: commentsModel.cancelAnswer()
        }
    }

    CommentComposer {
        id: composer

        objectName: "comments-composer"
        anchors.bottom: parent.bottom
        width: view.width
        height: commentsModel.enabled ? implicitHeight : 0
        visible: commentsModel.enabled
        comments: commentsModel
    }
}
