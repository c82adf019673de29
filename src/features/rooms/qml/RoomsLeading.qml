import QtQuick
import Quorel.Ui
import Quorel.Features.Rooms
import Quorel.Features.Promos
import Quorel.Features.Stories

// What stands before the rows of the chats list: the search pill, the stories strip (in the
// "all" folder), the archive hint, and the sponsored room (in the "all" folder) or else the
// empty folder's text.
Column {
    id: leading

    /// The list's model (RoomsModel).
    property RoomsModel rooms: null
    readonly property string archiveHint: rooms ? rooms.archiveHint : ""
    readonly property bool emptyFolder: rooms ? rooms.emptyFolder : false
    readonly property bool allFolder: rooms ? rooms.currentFolder === "all" : false

    width: parent ? parent.width : 0
    spacing: 0

    // The search pill.
    Item {
        width: parent.width
        height: 52

        Rectangle {
            objectName: "searchPill"
            anchors.fill: parent
            anchors.margins: 6
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            radius: height / 2
            // Light enough under the secondary text to keep it readable (4.5:1).
            color: Theme.dark ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(0, 0, 0, 0.03)
            Accessible.role: Accessible.Button
            Accessible.name: S.t("Search", "جستجو")

            Row {
                anchors.centerIn: parent
                spacing: 6

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 18
                    color: Theme.tokens.textSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.t("Search", "جستجو")
                    textFormat: Text.PlainText
                    font: Theme.ts(14)
                    color: Theme.tokens.textSecondary
                }
            }
            // Opens global search in place of the list.
            TapHandler {
                onTapped: if (leading.rooms) leading.rooms.searchOpen = true
            }
        }
    }
    StoriesStrip {
        active: leading.rooms ? leading.rooms.showStories : false
    }
    Text {
        objectName: "archiveHint"
        visible: leading.archiveHint !== ""
        width: parent.width
        leftPadding: 16
        rightPadding: 16
        topPadding: 6
        bottomPadding: 10
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        horizontalAlignment: leading.archiveHint === "empty" ? Text.AlignHCenter : Text.AlignLeft
        // Laid out only where it shows (the archive): the list opens with the home screen.
        text: leading.archiveHint === "" ? ""
              : leading.archiveHint === "empty"
              ? S.t("No archived chats", "گفتگوی بایگانی‌شده‌ای نیست")
              : S.t("Archived chats stay here, out of your chat list. Muted ones stay archived when new messages arrive.",
                    "گفتگوهای بایگانی‌شده این‌جا، دور از فهرست اصلی می‌مانند. گفتگوهای بی‌صدا با رسیدن پیام تازه هم در بایگانی می‌مانند.")
        font: Theme.ts(12.5)
        color: Theme.tokens.textTertiary
    }
    SponsorTile {
        active: leading.allFolder
        condensed: leading.rooms ? leading.rooms.condensed : false
    }
    Text {
        objectName: "emptyFolder"
        visible: leading.emptyFolder
        width: parent.width
        padding: 40
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        text: leading.emptyFolder ? S.t("No chats in this folder", "گفتگویی در این پوشه نیست") : ""
        font: Theme.ts(14)
        color: Theme.tokens.textTertiary
    }
}
