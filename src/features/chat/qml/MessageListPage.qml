import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat

// A list of a room's messages straight from the server (pinned, mentions, starred, files),
// loaded once: a spinner, then the rows, the empty text, or "Something went wrong" with Retry.
// A tapped row hands its seq to `opened` when the host takes it; a wrapped row otherwise opens
// its room at the message.
Rectangle {
    id: page

    property int roomId: 0
    property string kind
    property string title
    property string emptyText
    property bool showRoom: false
    /// The host opens tapped rows (a jump in the open chat).
    property bool opens: false
    readonly property alias list: model
    signal opened(int seq)

    objectName: "listPage"
    color: Theme.tokens.background

    MessageListModel {
        id: model

        roomId: page.roomId
        kind: page.kind
        showRoom: page.showRoom
    }

    PageBar {
        id: bar

        width: parent.width
        title: page.title
        close: true
        onBack: Nav.closePane(page) || Nav.pop(page)
    }

    Item {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        BusyIndicator {
            anchors.centerIn: parent
            visible: model.busy
            running: visible
        }
        EmptyState {
            objectName: "listFailed"
            anchors.fill: parent
            visible: model.failed && !model.busy
            message: S.t("Something went wrong", "مشکلی پیش آمد")
            action: Component {
                KitTextButton {
                    objectName: "listRetry"
                    text: S.t("Retry", "تلاش دوباره")
                    onClicked: model.retry()
                }
            }
        }
        EmptyState {
            objectName: "listEmpty"
            anchors.fill: parent
            visible: model.empty && !model.busy
            message: page.emptyText
        }
        ListView {
            anchors.fill: parent
            topMargin: 8
            bottomMargin: 8
            clip: true
            visible: !model.busy && !model.failed
            model: model.rows

            delegate: Column {
                required property int index
                required property string author
                required property string body
                required property string time
                required property string roomName
                required property var attachments
                required property var seq
                required property bool wrapped
                required property bool locked

                width: ListView.view.width

                ServerMessageTile {
                    width: parent.width
                    author: parent.author
                    body: parent.body
                    locked: parent.locked
                    time: parent.time
                    roomName: parent.roomName
                    attachments: parent.attachments
                    tappable: parent.seq > 0 && (page.opens || parent.wrapped)
                    onTapped: page.opens ? page.opened(parent.seq) : model.openRow(parent.index)
                }
                Rectangle {
                    width: parent.width
                    height: 0.5
                    color: Theme.tokens.divider
                }
            }
        }
    }
}
