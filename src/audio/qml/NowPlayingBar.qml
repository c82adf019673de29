import QtQuick
import Quorel.Ui
import Quorel.Audio

// The window's player as a thin glass strip: shown while a track is loaded, folded away when
// the player is cleared (it keeps the last track while it folds). Transport buttons, the title
// and time, the speed chip, volume and Close, with a seek line along its bottom edge. Tapping
// the title or the playlist button opens the playlist panel.
//
//   NowPlayingBar {
//       width: parent.width
//       leftPadding: 8; topPadding: 4; rightPadding: 8; bottomPadding: 4
//       canOpen: true
//       onOpen: track => router.openMessage(track.room_id, track.seq)
//   }
Item {
    id: bar

    property real leftPadding: 8
    property real topPadding: 4
    property real rightPadding: 8
    property real bottomPadding: 4
    /// Whether the playlist's header opens the track's message (through `open`).
    property bool canOpen: false
    /// What the glass shows through (the page under the bar).
    property Item backdrop: null
    /// The bar's controls follow the width of the bar.
    readonly property bool compact: Player.compactAt(width)
    readonly property real fullHeight: topPadding + 50 + bottomPadding

    /// Asks to show the message of `track` (its JSON form).
    signal open(var track)

    clip: true
    enabled: Player.shown
    visible: height > 0
    implicitHeight: Player.shown ? fullHeight : 0
    height: implicitHeight
    opacity: Player.shown ? 1 : 0
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Behavior on height {
        NumberAnimation {
            duration: 260
            easing.type: Easing.OutCubic
        }
    }
    Behavior on opacity {
        NumberAnimation {
            duration: 260
            easing.type: Easing.OutQuad
        }
    }

    function openPlaylist(anchor: Item) {
        playlistComponent.createObject(bar.Window.window.contentItem, {
            "anchorItem": anchor,
            "canOpen": bar.canOpen
        });
    }

    Component {
        id: playlistComponent

        PlaylistPanel {
            id: panel

            onOpenTrack: track => bar.open(track)
            Component.onCompleted: panel.show()
        }
    }

    VolumePopup {
        id: volumePopup

        backdrop: bar.backdrop
    }

    Glass {
        id: surface

        x: bar.leftPadding
        y: bar.topPadding
        width: bar.width - bar.leftPadding - bar.rightPadding
        height: 50
        radius: 22
        shadow: true
        backdrop: bar.backdrop
        visible: Player.title !== "" || Player.shown

        Row {
            id: leading

            x: 6
            height: 44
            anchors.verticalCenter: parent.verticalCenter

            PlayerButton {
                objectName: "player-prev"
                visible: !bar.compact
                icon: "fast_rewind"
                iconSize: 24
                tip: S.t("Previous", "قبلی")
                enabled: Player.previousEnabled
                onClicked: Player.previous()
            }
            PlayerButton {
                objectName: "player-play"
                icon: Player.playing ? "pause" : "play_arrow"
                iconSize: 30
                tip: Player.playing ? S.t("Pause", "توقف") : S.t("Resume", "ادامه")
                onClicked: Player.pauseOrResume()
            }
            PlayerButton {
                objectName: "player-next"
                visible: !bar.compact
                icon: "fast_forward"
                iconSize: 24
                tip: S.t("Next", "بعدی")
                enabled: Player.hasNext
                onClicked: Player.next()
            }
        }

        Item {
            id: title

            objectName: "player-title"
            anchors.left: leading.right
            anchors.leftMargin: bar.compact ? 4 : 8
            anchors.right: trailing.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            height: 40

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: titleArea.containsMouse ? Theme.tokens.hover : "transparent"
            }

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
                    font: Theme.ts(13.5, 700)
                    color: Theme.tokens.text
                }
                Text {
                    objectName: "player-detail"
                    width: parent.width
                    text: Player.detailLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.ts(11.5)
                    color: Theme.tokens.textSecondary
                }
            }

            MouseArea {
                id: titleArea

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: bar.openPlaylist(title)
            }
        }

        Row {
            id: trailing

            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            height: 44

            PlayerButton {
                id: playlistButton

                objectName: "player-playlist"
                visible: !bar.compact && Player.queueLength > 1
                icon: "format_list_bulleted"
                iconSize: 22
                tip: S.t("Playlist", "فهرست پخش")
                onClicked: bar.openPlaylist(playlistButton)
            }
            SpeedChip {}
            PlayerButton {
                id: volumeButton

                objectName: "player-volume"
                visible: !bar.compact
                icon: Player.volumeIcon
                iconSize: 22
                tip: S.t("Volume", "صدا")
                onClicked: volumePopup.openBelow(volumeButton)
            }
            PlayerButton {
                objectName: "player-close"
                icon: "close"
                iconSize: 20
                tip: S.t("Close", "بستن")
                onClicked: Player.stop()
            }
        }

        SeekLine {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.bottom: parent.bottom
        }
    }
}
