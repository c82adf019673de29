pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Composer

// The attachment panel: its tiles four to a row. As a card (wide windows) it sits above the
// "+" button, 344 wide inside 12 of padding, and a tap outside closes it; as a sheet it holds
// the grid with 12 at the sides and 16 at the bottom. A tile closes the panel, then its action
// runs.
Item {
    id: panel

    property AttachPanelState state
    property bool card: false
    property real shown: 0

    implicitWidth: card ? 368 : 640
    implicitHeight: card ? 0 : grid.implicitHeight + 16 + 8

    function choose(index) {
        panel.state.choose(index);
        Nav.close(panel);
    }

    Component.onCompleted: shown = 1
    Behavior on shown {
        NumberAnimation { duration: 160; easing.type: Easing.OutCubic }
    }

    // A tap outside the card closes it.
    MouseArea {
        anchors.fill: parent
        enabled: panel.card
        acceptedButtons: Qt.AllButtons
        onClicked: Nav.close(panel)
    }

    BoxShadow {
        anchors.fill: box
        visible: panel.card
        opacity: panel.shown
        radius: 18
        color: "#33000000"
        offsetY: 6
        blurRadius: 14
    }
    Rectangle {
        id: box

        objectName: "attach-card"
        x: panel.card && panel.state ? panel.state.cardLeft : 0
        y: panel.card && panel.state ? panel.state.cardBottom - height : 0
        width: panel.card ? 368 : panel.width
        height: grid.implicitHeight + (panel.card ? 24 : 24)
        radius: panel.card ? 18 : 0
        color: panel.card ? Theme.tokens.popup(Theme.tokens.card) : "transparent"
        border.width: panel.card ? Math.max(0.5, Theme.tokens.popupSide().width) : 0
        border.color: !panel.card ? "transparent"
                      : Theme.tokens.popupSide().width > 0 ? Theme.tokens.popupSide().color
                                                            : Theme.tokens.separator
        opacity: panel.card ? panel.shown : 1
        scale: panel.card ? 0.94 + 0.06 * panel.shown : 1
        transformOrigin: Item.BottomLeft
        LayoutMirroring.enabled: false

        // The grid: four tiles to a row.
        Flow {
            id: grid

            x: 12
            y: panel.card ? 12 : 4
            width: parent.width - 24
            LayoutMirroring.enabled: S.rtl
            LayoutMirroring.childrenInherit: true

            Repeater {
                model: panel.state ? panel.state.tiles : []

                AttachTile {
                    id: tileItem

                    required property var modelData
                    required property int index

                    width: grid.width / 4
                    entry: modelData
                    onChosen: panel.choose(tileItem.index)
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            z: -1
            enabled: panel.card // taps on the card's padding stay on it
        }
    }
}
