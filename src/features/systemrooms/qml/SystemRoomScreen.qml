import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat
import Quorel.Features.Systemrooms

// A system room (Inbox, Starred, History) as the home screen's side pane: a header bar of its
// own (a back arrow on narrow windows, a 32-pixel avatar with the title's initials, the title)
// over the conversation view's list of server messages, which loads, shows its states and rows
// (each naming its room) and opens a tapped message in its room.
//
//   SystemRoomScreen { kind: "starred" }
Rectangle {
    id: screen

    property string kind

    objectName: "systemRoom"
    color: Theme.tokens.background

    SystemRoomModel {
        id: room

        kind: screen.kind
    }

    Item {
        id: header

        width: parent.width
        height: 56

        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 8
            width: parent.width - 16
            spacing: 10

            HeaderIcon {
                objectName: "systemBack"
                anchors.verticalCenter: parent.verticalCenter
                visible: !Nav.isWide
                icon: "arrow_back"
                tooltip: S.t("Back", "بازگشت")
                onPressed: Nav.appBack()
            }
            Item {
                width: Nav.isWide ? 6 : 0
                height: 1
            }
            Avatar {
                anchors.verticalCenter: parent.verticalCenter
                name: room.title
                size: 32
            }
            Text {
                objectName: "systemTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: room.title
                textFormat: Text.PlainText
                font: Theme.ts(17, 700)
                color: Theme.tokens.textHeading
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 0.5
            color: Theme.tokens.divider
        }
    }

    MessageListPage {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        bar: false
        kind: room.listKind
        title: room.title
        emptyText: room.emptyText
        showRoom: true
    }
}
