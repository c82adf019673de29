import QtQuick
import Quorel.Ui
import Quorel.Kit

// A full-width page (a chat on the narrow layout) that slides in from the right and is closed
// by dragging it to the right anywhere on it; the `underlay` shows through, shifted and
// dimmed, while the page moves. A Back button inside closes it the same way:
// `Nav.closeSwipeBack(button)`.
//
//   SwipeBack { anchors.fill: parent; underlay: homeCopy; onClosed: shell.closeChat()
//               ChatPage {} }
Item {
    id: swipe

    /// Drawn underneath while the page is off its place; takes no pointer input.
    property Component underlay: null
    default property alias content: page.data
    readonly property real offset: area.offset
    signal closed

    function close() {
        return area.close();
    }

    Loader {
        anchors.fill: parent
        active: swipe.underlay !== null && area.offset > 0
        visible: active
        enabled: false
        sourceComponent: swipe.underlay
        transform: Translate { x: -(1 - area.offset) * swipe.width / 3 }

        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: (1 - area.offset) * 0.18
        }
    }

    SwipeBackArea {
        id: area

        anchors.fill: parent
        policy: SwipeBackArea.WholePage
        onClosed: swipe.closed()

        Item {
            anchors.fill: parent
            transform: Translate { x: area.offset * swipe.width }

            // The page's shadow (0x40000000, blur 18 all round) while it moves.
            Repeater {
                model: area.offset > 0 ? 6 : 0

                Rectangle {
                    required property int index

                    anchors.fill: parent
                    anchors.margins: -(index + 1) * 3
                    radius: (index + 1) * 3
                    color: "transparent"
                    border.width: 3
                    border.color: Qt.rgba(0, 0, 0, 0.25 * (6 - index) / 21)
                }
            }
            Item {
                id: page

                anchors.fill: parent
            }
        }
    }
}
