import QtQuick
import Quorel.Ui
import Quorel.Kit

// One row of the contacts list: a heading strip, or a contact. A contact with an account shows
// its "@" handle (else its number) and a "more" button; one without shows "Not on Quorel yet"
// and "Invite".
Item {
    id: row

    required property string kind
    required property string heading
    required property string name
    required property string phone
    required property var userId
    required property string username
    required property string avatarUrl
    required property bool onQuorel
    /// Room kept free at the end for the side index.
    property real endInset: 0

    signal manage(string phone, string name, var at)
    signal open(var userId)
    signal invite

    objectName: kind === "contact" ? "contactRow" : "contactHeading"
    width: ListView.view ? ListView.view.width : 0
    height: kind === "contact" ? 64 : headingText.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        visible: row.kind !== "contact"
        color: Theme.theme.surface

        Text {
            id: headingText

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: row.heading
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(13, 700)
            color: Theme.tokens.textSecondary
        }
    }

    Item {
        anchors.fill: parent
        visible: row.kind === "contact"

        Rectangle {
            anchors.fill: parent
            color: Theme.tokens.text
            opacity: tap.pressed ? 0.08 : (tap.containsMouse ? 0.04 : 0)
        }
        MouseArea {
            id: tap

            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                if (row.onQuorel)
                    row.open(row.userId);
                else
                    row.manage(row.phone, row.name, undefined);
            }
            onPressAndHold: {
                if (row.onQuorel && !Nav.isWide)
                    row.manage(row.phone, row.name, undefined);
            }
        }
        Avatar {
            id: avatar

            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            size: 42
            name: row.name
            imageUrl: row.onQuorel ? row.avatarUrl : ""
        }
        Column {
            anchors.left: avatar.right
            anchors.leftMargin: 12
            anchors.right: trailing.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                width: parent.width
                text: row.name
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.ts(15, 500)
                color: Theme.tokens.text
            }
            Text {
                width: parent.width
                text: row.onQuorel ? (row.username.length > 0 ? "@" + row.username : row.phone)
                                   : S.t("Not on Quorel yet", "هنوز در کورل نیست")
                textFormat: Text.PlainText
                // A handle or a number reads left to right from the start side.
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.ts(row.onQuorel ? 13 : 12)
                color: Theme.tokens.textSecondary
            }
        }
        Item {
            id: trailing

            anchors.right: parent.right
            anchors.rightMargin: 8 + row.endInset
            anchors.verticalCenter: parent.verticalCenter
            width: row.onQuorel ? more.width : inviteButton.width
            height: parent.height

            HeaderIcon {
                id: more

                objectName: "contactMore"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.onQuorel
                icon: "more_vert"
                tooltip: S.t("Edit contact", "ویرایش مخاطب")
                onPressed: {
                    const c = more.mapToItem(null, more.width / 2, more.height / 2);
                    row.manage(row.phone, row.name, Qt.point(c.x, c.y));
                }
            }
            KitTextButton {
                id: inviteButton

                objectName: "contactInvite"
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.onQuorel
                text: S.t("Invite", "دعوت")
                onClicked: row.invite()
            }
        }
    }
}
