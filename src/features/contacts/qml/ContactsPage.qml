pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Contacts

// The contacts page: people with an account first (a tap opens the direct chat), then the
// others under letter headings with the side index (a tap offers the actions, "Invite" copies
// the invitation). Its bar adds a contact. With `backArrow` the bar's arrow runs `back` (the
// home tab), otherwise it closes the page.
Rectangle {
    id: page

    property bool backArrow: false
    readonly property alias contacts: contactsModel

    signal back

    objectName: "contactsPage"
    implicitWidth: 420
    implicitHeight: 620
    color: Theme.tokens.background

    ContactsModel {
        id: contactsModel
    }

    function add() {
        Nav.showSheet(page, Qt.resolvedUrl("AddContactSheet.qml"), {
            properties: { editPhone: "", initialName: "" }
        }).then(saved => { if (saved === true) contactsModel.load() })
    }
    function edit(phone, name) {
        Nav.showSheet(page, Qt.resolvedUrl("AddContactSheet.qml"), {
            properties: { editPhone: phone, initialName: name }
        }).then(saved => { if (saved === true) contactsModel.load() })
    }
    function askDelete(phone, name) {
        Nav.confirm(page, S.t("Delete " + name + " from your contacts? If it is also in your phone's contacts, syncing adds it again.",
                              name + " از مخاطبانتان حذف شود؟ اگر در مخاطبان گوشی هم باشد، با همگام‌سازی دوباره اضافه می‌شود."), {
            confirmText: S.t("Delete", "حذف"),
            danger: true
        }).then(yes => { if (yes) contactsModel.remove(phone) })
    }
    // The actions of one contact: a menu at `at` (window coordinates), else a bottom sheet.
    function manage(phone, name, at) {
        const options = [
            { label: S.t("Edit contact", "ویرایش مخاطب"), icon: "edit", id: "edit",
              onTap: () => page.edit(phone, name) },
            { label: S.t("Delete contact", "حذف مخاطب"), icon: "delete", danger: true, id: "delete",
              onTap: () => page.askDelete(phone, name) }
        ];
        Nav.showActions(page, options, at === undefined ? {} : { at: at });
    }
    function jump(letter) {
        const row = contactsModel.headingRow(letter);
        if (row >= 0)
            list.positionViewAtIndex(row, ListView.Beginning);
    }

    // The bar: Back (the home tab) or Close, and "Add contact". Only the first has a back
    // handler, which is what makes its button Back.
    PageBar {
        objectName: "pageBack"
        visible: page.backArrow
        width: parent.width
        title: S.t("Contacts", "مخاطبین")
        actions: [
            HeaderIcon {
                objectName: "contacts-add"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                icon: "person_add"
                tooltip: S.t("Add contact", "افزودن مخاطب")
                onPressed: page.add()
            }
        ]
        onBack: page.back()
    }
    PageBar {
        id: bar

        visible: !page.backArrow
        width: parent.width
        title: S.t("Contacts", "مخاطبین")
        close: true
        actions: [
            HeaderIcon {
                objectName: "contacts-add"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                icon: "person_add"
                tooltip: S.t("Add contact", "افزودن مخاطب")
                onPressed: page.add()
            }
        ]
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: !contactsModel.loaded
        running: visible
    }

    PillSearchField {
        id: search

        objectName: "contacts-search"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        visible: contactsModel.loaded && !contactsModel.empty
        height: visible ? implicitHeight : 0
        hint: S.t("Search contacts", "جستجوی مخاطبین")
        onChanged: text => contactsModel.query = text
    }

    Text {
        objectName: "contactsEmpty"
        anchors.top: search.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 32
        visible: contactsModel.loaded && list.count === 0
        text: contactsModel.empty ? S.t("No contacts yet. Add a number or sync your phone's contacts.",
                                        "هنوز مخاطبی ندارید. شماره‌ای اضافه کنید یا مخاطبین گوشی را همگام کنید.")
                                  : S.t("Nothing found", "چیزی پیدا نشد")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.ts(14)
        color: Theme.tokens.textSecondary
    }

    ListView {
        id: list

        objectName: "contactsList"
        anchors.top: search.bottom
        anchors.topMargin: search.visible ? 8 : 0
        anchors.bottom: parent.bottom
        width: parent.width
        bottomMargin: 8
        clip: true
        visible: contactsModel.loaded
        model: contactsModel.rows

        delegate: ContactRow {
            endInset: letterIndex.visible ? letterIndex.width : 0
            onManage: (phone, name, at) => page.manage(phone, name, at)
            onOpen: userId => contactsModel.openPerson(userId)
            onInvite: contactsModel.invite()
        }
    }

    LetterIndex {
        id: letterIndex

        objectName: "letterIndex"
        anchors.right: parent.right
        anchors.rightMargin: 2
        anchors.verticalCenter: list.verticalCenter
        visible: contactsModel.loaded && letters.length >= 2
        letters: contactsModel.index
        onJump: letter => page.jump(letter)
    }
}
