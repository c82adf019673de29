pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// The empty timeline: an icon, the text of For you or Following, and "Find communities".
//
//   ExploreEmpty { following: true; text: vm.emptyText; onFind: vm.findCommunities() }
Column {
    id: empty

    property bool following: false
    property string text

    signal find

    objectName: "explore-empty"
    spacing: 14
    topPadding: 60
    bottomPadding: 40

    Icon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: empty.following ? "dynamic_feed" : "explore"
        variant: "outlined"
        size: 52
        color: Theme.tokens.textHint
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 48, 420)
        text: empty.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        lineHeight: 1.7
        font: Theme.ts(14.5)
        color: Theme.tokens.textSecondary
    }
    Rectangle {
        objectName: "explore-find-communities"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(120, findRow.implicitWidth + 32)
        height: 38
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.tokens.borderStrong

        Row {
            id: findRow

            anchors.centerIn: parent
            spacing: 6

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "groups"
                variant: "outlined"
                size: 18
                color: Theme.tokens.text
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: S.t("Find communities", "پیدا کردن انجمن‌ها")
                textFormat: Text.PlainText
                font: Theme.ts(14, 500)
                color: Theme.tokens.text
            }
        }
        TapHandler {
            onTapped: empty.find()
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }
}
