pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Contacts
import Quorel.Features.Newchat

// The new-message page: contacts, a new channel, group or community, and the people search; a
// person found opens the direct chat with them.
Rectangle {
    id: page

    readonly property alias people: peopleModel

    objectName: "newMessagePage"
    implicitWidth: 540
    implicitHeight: 620
    color: Theme.tokens.background

    NewMessageModel {
        id: peopleModel

        onOpened: roomId => {
            Nav.close(page);
            Nav.appGo("/rooms/" + roomId);
        }
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Create new room", "ایجاد اتاق جدید")
        close: true
    }
    Column {
        id: block

        anchors.top: bar.bottom
        anchors.topMargin: 16
        width: parent.width

        ListSeparator {
            width: parent.width
        }
        ListItem {
            objectName: "new-contacts"
            width: parent.width
            title: S.t("Contacts", "مخاطبین")
            icon: "contacts"
            onTapped: Contacts.showContacts(page)
        }
        ListSeparator {
            width: parent.width
        }
        ListItem {
            objectName: "new-channel"
            width: parent.width
            title: S.t("Channel", "کانال")
            icon: "campaign"
            onTapped: NewChat.createRoom(page, "channel")
        }
        ListSeparator {
            width: parent.width
        }
        ListItem {
            objectName: "new-group"
            width: parent.width
            title: S.t("Group", "گروه")
            icon: "tag"
            onTapped: NewChat.createRoom(page, "group")
        }
        ListSeparator {
            width: parent.width
        }
        ListItem {
            objectName: "new-community"
            width: parent.width
            title: S.t("Community", "انجمن")
            icon: "forum"
            onTapped: NewChat.createRoom(page, "community")
        }
        ListSeparator {
            width: parent.width
        }
    }
    SearchBox {
        id: search

        objectName: "newMessageSearch"
        anchors.top: block.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        hint: S.t("Search by name, @ID or mobile number", "جستجو با نام، شناسه یا شماره موبایل")
        onChanged: text => peopleModel.search(text)
    }
    Text {
        objectName: "fedNote"
        anchors.top: search.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 32
        visible: peopleModel.fedNote
        text: peopleModel.fedNoteText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.ts(13)
        color: Theme.tokens.textSecondary
    }
    ListView {
        id: list

        objectName: "newMessageResults"
        anchors.top: search.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: peopleModel.results

        delegate: UserRow {
            onTapped: peopleModel.openDirect(userId)
        }
    }
}
