pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// The card For you shows after its eighth post: it leads to the communities of the topic.
//
//   GroupsCard { line: vm.groupsLine; onTapped: vm.findCommunities() }
Item {
    id: card

    property string line

    signal tapped

    objectName: "foryou-groups-card"
    implicitHeight: 68

    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Rectangle {
            width: 40
            height: 40
            radius: 20
            color: Qt.alpha(Theme.tokens.accent, 0.14)

            Icon {
                anchors.centerIn: parent
                name: "forum"
                variant: "outlined"
                size: 20
                color: Theme.tokens.accent
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 40 - 24 - 24

            Text {
                width: parent.width
                text: S.t("Talk with people who like it too", "با هم‌علاقه‌ها گفتگو کنید")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.ts(14.5, 700)
                color: Theme.tokens.textHeading
            }
            Text {
                width: parent.width
                text: card.line
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.ts(13)
                color: Theme.tokens.textSecondary
            }
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: S.rtl ? "chevron_left" : "chevron_right"
            variant: "round"
            size: 24
            color: Theme.tokens.textSecondary
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.tokens.separator
    }
    TapHandler {
        onTapped: card.tapped()
    }
}
