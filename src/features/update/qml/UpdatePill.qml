import QtQuick
import Quorel.Ui
import Quorel.Features.Update

// "New version" in the chats list header: shown while a user-started download runs, after
// one failed, or while the update is one to fetch from the download page. A tap opens the
// update card.
Item {
    id: pill

    property UpdateModel view: UpdateModel {}
    /// The update card, made at the first tap: most windows never open it.
    property UpdateDialog card: null

    function openCard() {
        if (!pill.card) {
            pill.card = cardComponent.createObject(pill)
            pill.card.view = Qt.binding(() => pill.view)
        }
        pill.card.open()
    }

    visible: view.pillVisible
    implicitWidth: visible ? body.width + 4 : 0
    implicitHeight: visible ? body.height : 0

    Rectangle {
        id: body

        width: row.implicitWidth + 20
        height: 28
        radius: height / 2
        color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.14)

        Row {
            id: row

            anchors.centerIn: parent
            spacing: 4

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "auto_awesome"
                size: 15
                color: Theme.tokens.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: S.t("New version", "نسخه‌ی جدید")
                textFormat: Text.PlainText
                font: Theme.ts(12.5, 700)
                color: Theme.tokens.accent
            }
        }
        TapHandler {
            onTapped: pill.openCard()
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }
    Component {
        id: cardComponent

        UpdateDialog {}
    }
}
