import QtQuick
import Quorel.Ui
import Quorel.Shell
import Quorel.Features.Home
import Quorel.Features.Resolve
import Quorel.Features.Preview
import Quorel.Features.Systemrooms

// The routed home page: one page (key "home") for nearly every address, whose arguments change
// in place. `side` describes the detail pane's page (kind "systemRoom", "profile", "preview"
// or "missing"). The missing page, the preview of a public room (a community's page in its
// place), a person's profile and the system rooms are built; the other screens
// come with their own parts and show the marked placeholders of their screens here (their
// names, never the arguments).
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
        side: !page.side ? null
            : page.side.kind === "missing" ? missingPage
            : page.side.kind === "preview" ? previewPage
            : page.side.kind === "systemRoom" ? systemRoomPage
            : page.side.kind === "profile" ? profilePage
            : sidePage
    }

    Component {
        id: missingPage

        MissingPage {
            name: page.side ? page.side.name : "" // qmllint disable unqualified
        }
    }

    Component {
        id: previewPage

        PublicRoomPreview {
            roomId: page.side ? page.side.roomId ?? 0 : 0 // qmllint disable unqualified
            communityPage: Component {
                Loader {
                    source: "qrc:/Quorel/Features/Explore/CommunityPage.qml"
                    onLoaded: item.roomId = Qt.binding(() => page.side ? page.side.roomId ?? 0 : 0) // qmllint disable unqualified
                }
            }
        }
    }

    Component {
        id: systemRoomPage

        SystemRoomScreen {
            kind: page.side ? page.side.systemKind ?? "" : "" // qmllint disable unqualified
        }
    }

    // A person's profile, one page per person (the page keeps its state while only the tab,
    // review or apply change).
    Component {
        id: profilePage

        Loader {
            source: "qrc:/Quorel/Features/Explore/PersonProfilePage.qml"
            onLoaded: {
                item.userId = Qt.binding(() => page.side ? page.side.userId ?? 0 : 0) // qmllint disable unqualified
                item.tab = Qt.binding(() => page.side ? page.side.tab ?? "" : "") // qmllint disable unqualified
                item.review = Qt.binding(() => page.side ? page.side.review === true : false) // qmllint disable unqualified
                item.apply = Qt.binding(() => page.side ? page.side.apply === true : false) // qmllint disable unqualified
            }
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
