import QtQuick
import Quorel.Ui

// One button of the tab bar: its icon (outlined, filled when selected), its label and badge.
Item {
    id: button

    property int tab: 0
    property bool selected: false
    property string en
    property string fa
    property string icon
    property string badge
    /// The signed-in user's name and picture for the Profile button; empty otherwise.
    property string avatarName
    property string avatarImage

    signal tapped(int tab)

    Accessible.role: Accessible.PageTab
    Accessible.name: label.text

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.tokens.accent
        opacity: button.selected ? 0.12 : (hover.hovered ? 0.05 : 0)
    }

    Item {
        id: iconBox

        anchors.horizontalCenter: parent.horizontalCenter
        y: 7
        width: 26
        height: 26

        Icon {
            anchors.centerIn: parent
            visible: button.avatarName === ""
            name: button.icon
            variant: button.selected ? "round" : "outlined"
            size: 24
            color: button.selected ? Theme.tokens.link : Theme.tokens.textSecondary
        }
        Loader {
            anchors.centerIn: parent
            active: button.avatarName !== ""
            source: "TabAvatar.qml"
            onLoaded: {
                item.selected = Qt.binding(() => button.selected)
                item.name = Qt.binding(() => button.avatarName)
                item.image = Qt.binding(() => button.avatarImage)
            }
        }
        // The badge, made only while there is one: at the icon's corner, over as little of it
        // as keeps the icon readable.
        Loader {
            x: parent.width - 5
            y: -5
            active: button.badge !== ""
            sourceComponent: Component {
                Rectangle {
                    property alias text: badgeLabel.text

                    objectName: "tabBadge"
                    height: 16
                    width: Math.max(16, badgeLabel.implicitWidth + 8)
                    radius: 8
                    color: Theme.tokens.unreadBadge

                    Text {
                        id: badgeLabel

                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        font: Theme.ts(10, 600)
                        color: "white"
                    }
                }
            }
            onLoaded: item.text = Qt.binding(() => button.badge)
        }
    }

    Text {
        id: label

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: iconBox.bottom
        anchors.topMargin: 2
        textFormat: Text.PlainText
        text: S.t(button.en, button.fa)
        font: Theme.ts(10.5, 600)
        color: button.selected ? Theme.tokens.link : Theme.tokens.textSecondary
    }

    HoverHandler {
        id: hover

        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: button.tapped(button.tab)
    }
}
