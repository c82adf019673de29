import QtQuick
import Quorel.Ui

// The main window's screen for almost every address. Every argument is optional:
//   roomId   the chat to show ("/rooms/:id"), 0 when none
//   jump     sequence number the chat opens at ("?jump="), 0 when none
//   tab      the tab fixed by the address (1 apps, 3 calls, 4 profile, 6 settings, 7 contacts),
//            -1 when the address fixes none
//   explore  the parsed explore location, null when none
//   side     a page for the detail pane (a Component), null when none
//   behind   true only for the copy drawn underneath a chat page that can be swiped away
Item {
    id: home

    property int roomId: 0
    property int jump: 0
    property int tab: -1
    property var explore: null
    property Component side: null
    property bool behind: false

    // Placeholder until the layouts land.
    Text {
        anchors.centerIn: parent
        text: S.t("Home", "خانه")
        font: Theme.ts(20)
        color: Theme.tokens.textSecondary
    }
}
