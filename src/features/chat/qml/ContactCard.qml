pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat

// A shared contact in place of the message text, 260 pixels wide: the top row (the avatar of
// the account the number belongs to, or initials; the name over the number; a chevron), a
// hairline, and a row of buttons: "Message" when the number has an account, "Add contact"
// always. A tap on the top row opens the account's profile, or the options menu without an
// account; a long press opens the menu. Everything it shows comes from ContactCardModel.
//
//   ContactCard { contact: meta.contact; textColour: column.textColour; ownColours: column.own }
Item {
    id: card

    /// The meta's `contact` object.
    property var contact: ({})
    property color textColour: Theme.tokens.text
    /// Drawn in the own-bubble colours (the buttons take the text colour).
    property bool ownColours: false
    readonly property alias model: vm
    readonly property real natural: 260
    readonly property color buttonColour: ownColours ? textColour : Theme.tokens.accent

    function choose(id) {
        switch (id) {
        case "profile":
            card.openProfile()
            break
        case "message":
            vm.message()
            break
        case "add":
            vm.add()
            break
        case "copy":
            vm.copyNumber()
            break
        }
    }
    // The person's info page, a dialog on wide windows.
    function openProfile() {
        Nav.pushPanel(card, "qrc:/Quorel/Features/RoomInfo/UserInfoPage.qml", { properties: { userId: vm.accountId } })
    }
    /// The options menu at (x, y) of `item`.
    function openMenu(item, x, y) {
        Nav.showActions(card, vm.menu, { at: item.mapToItem(null, x, y) }).then(id => {
            if (id !== undefined)
                card.choose(id)
        })
    }

    objectName: "contactCard"
    implicitWidth: natural
    implicitHeight: content.implicitHeight

    ContactCardModel {
        id: vm

        contact: card.contact ?? ({})
    }

    Column {
        id: content

        width: card.width

        // The top row: avatar, name over number, chevron.
        Item {
            id: top

            objectName: "contactTop"
            width: parent.width
            height: 46 + 8

            Avatar {
                id: avatar

                objectName: "contactAvatar"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                size: 46
                name: vm.name
                imageUrl: vm.avatarUrl
            }
            Column {
                anchors.left: avatar.right
                anchors.leftMargin: 12
                anchors.right: chevron.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    objectName: "contactName"
                    width: parent.width
                    text: vm.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(15, 700)
                    color: card.textColour
                }
                Text {
                    objectName: "contactPhone"
                    width: parent.width
                    text: vm.phoneLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(13)
                    color: Qt.rgba(card.textColour.r, card.textColour.g, card.textColour.b, 0.75)
                }
            }
            Icon {
                id: chevron

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                name: S.rtl ? "chevron_left" : "chevron_right"
                size: 20
                color: Qt.rgba(card.textColour.r, card.textColour.g, card.textColour.b, 0.5)
            }
            // Taken here, so the bubble's own taps and long press leave the row alone.
            MouseArea {
                objectName: "contactTopArea"
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: mouse => {
                    if (vm.tapOpensProfile)
                        card.openProfile()
                    else
                        card.openMenu(top, mouse.x, mouse.y)
                }
                onPressAndHold: mouse => card.openMenu(top, mouse.x, mouse.y)
            }
        }
        Item {
            width: 1
            height: 6
        }
        Rectangle {
            objectName: "contactDivider"
            width: parent.width
            height: 1
            color: Qt.rgba(card.textColour.r, card.textColour.g, card.textColour.b, 0.15)
        }
        Row {
            id: buttons

            readonly property int count: vm.hasAccount ? 2 : 1

            width: parent.width

            Repeater {
                model: [
                    { id: "message", key: "contact-message", label: S.t("Message", "پیام"),
                      shown: vm.hasAccount },
                    { id: "add", key: "contact-add", label: S.t("Add contact", "افزودن مخاطب"),
                      shown: true }
                ]

                Item {
                    id: button

                    required property var modelData

                    objectName: modelData.key
                    visible: modelData.shown
                    width: buttons.width / buttons.count
                    height: Math.max(36, label.implicitHeight + 12)
                    Accessible.role: Accessible.Button
                    Accessible.name: label.text

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 2
                        radius: 8
                        color: card.buttonColour
                        opacity: area.pressed ? 0.12 : 0
                    }
                    Text {
                        id: label

                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 8)
                        text: button.modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.ts(13.5, 600)
                        color: card.buttonColour
                    }
                    MouseArea {
                        id: area

                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: card.choose(button.modelData.id)
                    }
                }
            }
        }
    }
}
