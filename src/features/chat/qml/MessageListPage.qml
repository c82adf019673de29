pragma ComponentBehavior: Bound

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
    /// The page bar; a host with a header of its own turns it off.
    property bool bar: true
    readonly property alias list: listModel
    signal opened(int seq)

    objectName: "listPage"
    color: Theme.tokens.background

    MessageListModel {
        id: listModel

        roomId: page.roomId
        kind: page.kind
        showRoom: page.showRoom
    }

    PageBar {
        id: bar

        width: parent.width
        visible: page.bar
        height: page.bar ? implicitHeight : 0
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
            visible: listModel.busy
            running: visible
        }
        Column {
            objectName: "listFailed"
            anchors.centerIn: parent
            visible: listModel.failed && !listModel.busy
            spacing: 12

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                text: S.t("Something went wrong", "مشکلی پیش آمد")
                font: Theme.ts(14)
                color: Theme.tokens.textSecondary
            }
            KitTextButton {
                objectName: "listRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.t("Retry", "تلاش دوباره")
                onClicked: listModel.retry()
            }
        }
        EmptyState {
            objectName: "listEmpty"
            anchors.fill: parent
            visible: listModel.empty && !listModel.busy
            message: page.emptyText
        }
        ListView {
            anchors.fill: parent
            topMargin: 8
            bottomMargin: 8
            clip: true
            visible: !listModel.busy && !listModel.failed
            model: listModel.rows

            delegate: Column {
                id: row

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
                    width: row.width
                    author: row.author
                    body: row.body
                    locked: row.locked
                    time: row.time
                    roomName: row.roomName
                    attachments: row.attachments
                    tappable: row.seq > 0 && (page.opens || row.wrapped)
                    onTapped: {
                        if (!page.opens) {
                            listModel.openRow(row.index)
                            return
                        }
                        // A narrow window closes the list first.
                        if (!Nav.isWide)
                            Nav.pop(page)
                        page.opened(row.seq)
                    }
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
