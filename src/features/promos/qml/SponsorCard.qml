import QtQuick
import Quorel.Ui
import Quorel.Kit

// The card of the sponsored room (SponsorTile makes it only while one shows): its picture,
// name and badge with the "Sponsored" chip, the second line unless condensed. A tap opens it; a
// right click (or a long press on narrow windows) dismisses it.
Rectangle {
    id: card

    property string name
    property string avatar
    property string verified
    property string secondLine
    property bool condensed: false

    /// A tap: the room opens.
    signal tapped
    /// A right click, or a long press on a narrow window.
    signal dismissed

    anchors.fill: parent
    anchors.leftMargin: 6
    anchors.rightMargin: 6
    anchors.topMargin: 4
    anchors.bottomMargin: 4
    radius: 14
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop {
            position: 0
            color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, S.rtl ? 0.04 : 0.14)
        }
        GradientStop {
            position: 1
            color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, S.rtl ? 0.14 : 0.04)
        }
    }
    Accessible.role: Accessible.Button
    Accessible.name: card.name

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: card.tapped()
        onLongPressed: {
            if (!Nav.isWide)
                card.dismissed()
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: card.dismissed()
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10

        Avatar {
            anchors.verticalCenter: parent.verticalCenter
            size: card.condensed ? 42 : 52
            name: card.name
            imageUrl: card.avatar
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (card.condensed ? 42 : 52) - 10
            spacing: 2

            Row {
                width: parent.width
                spacing: 6
    
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "campaign"
                    variant: "outlined"
                    size: 16
                    color: Theme.tokens.textHeading
                }
                Text {
                    objectName: "sponsorName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - 16 - badge.width - chip.width - 18)
                    text: card.name
                    textFormat: Text.PlainText
                    font: Theme.ts(16, 700)
                    color: Theme.tokens.textHeading
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                VerifiedBadge {
                    id: badge

                    anchors.verticalCenter: parent.verticalCenter
                    verified: card.verified
                    size: 16
                    visible: card.verified !== ""
                    width: visible ? implicitWidth : 0
                }
                Rectangle {
                    id: chip

                    anchors.verticalCenter: parent.verticalCenter
                    width: chipText.implicitWidth + 12
                    height: chipText.implicitHeight + 4
                    radius: 8
                    color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.15)

                    Text {
                        id: chipText

                        anchors.centerIn: parent
                        text: S.t("Sponsored", "تبلیغ")
                        textFormat: Text.PlainText
                        font: Theme.ts(11, 700)
                        // The accent's darker (light themes) or paler (dark themes) shade:
                        // the accent itself is too faint on its own tint to read.
                        color: Theme.dark ? Theme.tokens.infoSoft : Theme.tokens.accentPressed
                    }
                }
            }
            Text {
                objectName: "sponsorLine"
                visible: !card.condensed
                width: parent.width
                text: card.secondLine
                textFormat: Text.PlainText
                font: Theme.ts(14)
                // The body colour: the secondary one is too faint on the accent's tint.
                color: Theme.tokens.text
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
