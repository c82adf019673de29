import QtQuick
import Quorel.Kit
import Quorel.Features.Home
import Quorel.Features.Chat

// The narrow layout's chat: a page that a drag to the side closes (going back), over a copy
// of the home screen.
SwipeBack {
    id: page

    property int roomId: 0
    property int jump: 0
    property int tab: -1
    property var explore: null

    underlay: Component {
        Loader {
            // The underlay's loader sits inside the page.
            readonly property var page: parent ? parent.parent : null

            Component.onCompleted: setSource(Qt.resolvedUrl("HomeScreen.qml"), {
                tab: page ? page.tab : -1,
                explore: page ? page.explore : null,
                behind: true
            })
        }
    }
    onClosed: Nav.appBack()

    ChatScreen {
        anchors.fill: parent
        roomId: page.roomId
        jump: page.jump
        back: true
    }
}
