import QtQuick
import Quorel.Ui
import Quorel.Shell
import Quorel.Features.Home
import Quorel.Features.Resolve

// The routed home page: one page (key "home") for nearly every address, whose arguments change
// in place. `side` describes the detail pane's page (kind "systemRoom", "profile", "preview"
// or "missing"). The missing page is built; the other screens come with their own parts and
// show the marked placeholders of their screens here (their names, never the arguments).
Item {
    id: page

    property var roomId
    property var jump
    property var tab
    property var explore
    property var side

    HomeScreen {
        anchors.fill: parent
        roomId: page.roomId ?? 0
        jump: page.jump ?? 0
        tab: page.tab ?? -1
        explore: page.explore ?? null
        side: !page.side ? null : page.side.kind === "missing" ? missingPage : sidePage
    }

    Component {
        id: missingPage

        MissingPage {
            name: page.side ? page.side.name : "" // qmllint disable unqualified
        }
    }

    Component {
        id: sidePage

        // The page is built in this file's context, where `page` is in scope.
        Placeholder {
            screen: page.side ? ScreenNames.sideScreen(page.side) : "" // qmllint disable unqualified
            back: true
        }
    }
}
