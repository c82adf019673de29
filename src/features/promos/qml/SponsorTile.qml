import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Promos

// The sponsored room in the chats list: its picture, name and badge with the "Sponsored" chip,
// the second line unless condensed. A tap opens it; a right click (or a long press on narrow
// windows) dismisses it when it may be dismissed.
Item {
    id: tile

    property bool active: false
    property bool condensed: false
    readonly property bool shown: sponsor.shown

    objectName: "sponsorTile"
    width: parent ? parent.width : 360
    height: shown ? (condensed ? 60 : 70) + 8 : 0
    visible: shown

    SponsorModel {
        id: sponsor

        active: tile.active
        persian: S.rtl
    }

    // Made only while a sponsored room shows: the chats list opens with the home screen.
    Loader {
        anchors.fill: parent
        active: tile.shown
        sourceComponent: Component {
            Rectangle {
                id: card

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
                Accessible.name: sponsor.name

                TapHandler {
                    acceptedButtons: Qt.LeftButton
                    onTapped: sponsor.tap()
                    onLongPressed: {
                        if (!Nav.isWide)
                            sponsor.dismiss()
                    }
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: sponsor.dismiss()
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
                        size: tile.condensed ? 42 : 52
                        name: sponsor.name
                        imageUrl: sponsor.avatar
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - (tile.condensed ? 42 : 52) - 10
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
                                text: sponsor.name
                                textFormat: Text.PlainText
                                font: Theme.ts(16, 700)
                                color: Theme.tokens.textHeading
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            VerifiedBadge {
                                id: badge

                                anchors.verticalCenter: parent.verticalCenter
                                verified: sponsor.verified
                                size: 16
                                visible: sponsor.verified !== ""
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
                            visible: !tile.condensed
                            width: parent.width
                            text: sponsor.secondLine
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
        }
    }
}
