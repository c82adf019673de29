import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Audio

// The playlist panel, 360 x 560, anchored to the control that opened it: the cover and title
// of the current track, a seek slider with its times, transport and repeat, volume, and the
// whole queue. While it is open the end of the queue keeps the last track instead of clearing
// the player; it closes itself when the player is cleared.
Popup {
    id: panel

    /// The control the panel hangs from.
    property Item anchorItem
    /// Whether the header opens the current track's message (through `openTrack`).
    property bool canOpen: false

    signal openTrack(var track)

    function show() {
        const window = anchorItem.Window.window;
        const rect = anchorItem.mapToItem(window.contentItem, 0, 0, anchorItem.width,
                                          anchorItem.height);
        x = Math.max(8, Math.min(rect.x, window.width - width - 8));
        const below = rect.y + rect.height + 6;
        y = below + height <= window.height - 8 ? below : Math.max(8, rect.y - height - 6);
        open();
    }

    parent: Overlay.overlay
    width: 360
    height: 560
    padding: 0
    modal: false
    dim: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Component.onCompleted: Player.panelOpened()
    Component.onDestruction: Player.panelClosed()
    onClosed: destroy()

    // Cleared (stopped, or a track failed): close after the current frame.
    Connections {
        target: Player

        function onChanged() {
            if (!Player.shown)
                closeSoon.start();
        }
    }
    Timer {
        id: closeSoon

        interval: 0
        onTriggered: panel.close()
    }

    background: Rectangle {
        radius: 16
        color: Theme.tokens.popup(Theme.tokens.card)
        // Sets without their own popup edge get a hairline, so the panel stands off the page.
        border.width: Math.max(0.5, Theme.tokens.popupSide().width)
        border.color: Theme.tokens.popupSide().width > 0 ? Theme.tokens.popupSide().color
                                                         : Theme.tokens.separator
    }

    Item {
        anchors.fill: parent
        visible: Player.shown
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        Item {
            id: header

            x: 16
            y: 16
            width: parent.width - 32
            height: 56

            RoundedCover {
                id: cover

                width: 56
                height: 56
                radius: 10
                cover: Player.cover
            }

            Rectangle {
                objectName: "playlist-open-message"
                anchors.left: cover.right
                anchors.leftMargin: 12 - 4
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: 48
                radius: 8
                color: openArea.containsMouse && panel.canOpen ? Theme.tokens.hover : "transparent"

                Column {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 4
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        width: parent.width
                        text: Player.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.ts(15, 700)
                        color: Theme.tokens.text
                    }
                    Text {
                        width: parent.width
                        visible: Player.subtitle !== ""
                        text: Player.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.ts(12.5)
                        color: Theme.tokens.textSecondary
                    }
                }

                MouseArea {
                    id: openArea

                    anchors.fill: parent
                    enabled: panel.canOpen
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        const track = Player.track;
                        panel.close();
                        panel.openTrack(track);
                    }
                }
            }
        }

        PlayerSlider {
            id: seek

            objectName: "playlist-seek"
            anchors.top: header.bottom
            anchors.topMargin: 4
            x: 12
            width: parent.width - 24
            enabled: Player.hasLength
            value: Player.progress
            onMoved: Player.seekTo(value)
        }

        Item {
            id: times

            anchors.top: seek.bottom
            x: 20
            width: parent.width - 40
            height: 16

            Text {
                anchors.left: parent.left
                text: Player.positionText
                font: Theme.ts(11.5)
                color: Theme.tokens.textSecondary
            }
            Text {
                anchors.right: parent.right
                text: Player.lengthText
                font: Theme.ts(11.5)
                color: Theme.tokens.textSecondary
            }
        }

        Row {
            id: transport

            anchors.top: times.bottom
            anchors.topMargin: 4
            anchors.horizontalCenter: parent.horizontalCenter
            height: 52

            Item {
                width: 52
                height: 1
            }
            PlayerButton {
                anchors.verticalCenter: parent.verticalCenter
                icon: "fast_rewind"
                iconSize: 34
                implicitWidth: 44
                implicitHeight: 52
                tip: S.t("Previous", "قبلی")
                onClicked: Player.previous()
            }
            Item {
                width: 12
                height: 1
            }
            PlayerButton {
                anchors.verticalCenter: parent.verticalCenter
                icon: Player.playing ? "pause" : "play_arrow"
                iconSize: 42
                implicitWidth: 52
                implicitHeight: 52
                tip: Player.playing ? S.t("Pause", "توقف") : S.t("Resume", "ادامه")
                onClicked: Player.pauseOrResume()
            }
            Item {
                width: 12
                height: 1
            }
            PlayerButton {
                anchors.verticalCenter: parent.verticalCenter
                icon: "fast_forward"
                iconSize: 34
                implicitWidth: 44
                implicitHeight: 52
                tip: S.t("Next", "بعدی")
                enabled: Player.panelNextEnabled
                onClicked: Player.next()
            }
            Item {
                width: 4
                height: 1
            }
            PlayerButton {
                objectName: "player-repeat"
                anchors.verticalCenter: parent.verticalCenter
                icon: Player.repeat === 2 ? "repeat_one" : "repeat"
                iconSize: 24
                color: Player.repeat === 0 ? Theme.tokens.textHint : Theme.tokens.accent
                tip: Player.repeatTip
                onClicked: Player.cycleRepeat()
            }
        }

        Item {
            id: volume

            anchors.top: transport.bottom
            x: 12
            width: parent.width - 24
            height: 44

            PlayerButton {
                id: mute

                objectName: "playlist-mute"
                anchors.verticalCenter: parent.verticalCenter
                icon: Player.volumeIcon
                iconSize: 22
                tip: S.t("Mute", "بی‌صدا")
                onClicked: Player.toggleMute()
            }
            PlayerSlider {
                objectName: "playlist-volume"
                anchors.left: mute.right
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                value: Player.sliderVolume
                onMoved: Player.setVolume(value)
            }
        }

        Rectangle {
            id: divider

            anchors.top: volume.bottom
            anchors.topMargin: 6
            width: parent.width
            height: 0.5
            color: Theme.tokens.separator
        }

        ListView {
            objectName: "playlist-queue"
            anchors.top: divider.bottom
            anchors.topMargin: 6
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            width: parent.width
            clip: true
            model: Player.queue
            boundsBehavior: Flickable.StopAtBounds

            delegate: Item {
                id: row

                required property int index
                required property string title
                required property string detail
                required property string cover
                required property bool current

                width: ListView.view.width
                height: 56

                Rectangle {
                    anchors.fill: parent
                    color: row.current
                           ? Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.1)
                           : rowArea.containsMouse ? Theme.tokens.hover : "transparent"
                }

                Item {
                    id: rowCover

                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44

                    RoundedCover {
                        anchors.fill: parent
                        radius: 8
                        cover: row.cover
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 8
                        visible: row.current
                        color: Qt.rgba(0, 0, 0, 0.35)

                        Icon {
                            anchors.centerIn: parent
                            name: "equalizer"
                            variant: "round"
                            size: 22
                            color: "white"
                        }
                    }
                }

                Column {
                    anchors.left: rowCover.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        width: parent.width
                        text: row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.ts(14, row.current ? 700 : 500)
                        color: Theme.tokens.text
                    }
                    Text {
                        width: parent.width
                        visible: row.detail !== ""
                        text: row.detail
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.ts(12)
                        color: Theme.tokens.textSecondary
                    }
                }

                MouseArea {
                    id: rowArea

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: row.current ? Player.pauseOrResume() : Player.playAt(row.index)
                }
            }
        }
    }
}
