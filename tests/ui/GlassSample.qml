import QtQuick
import Quorel.Ui

// Glass surfaces over a wallpaper: a bar with a hairline, icon buttons, a pill in a bottom
// capsule, a surface rounded at the top only, the waveform and the small media badges.
Item {
    id: page

    width: 420
    height: 520
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Item {
        id: content

        anchors.fill: parent

        Wallpaper {
            anchors.fill: parent
            name: "aurora"
        }

        Repeater {
            model: 7

            Rectangle {
                required property int index

                x: index % 2 ? page.width - width - 16 : 16
                y: 20 + index * 66
                width: 180 + (index % 3) * 40
                height: 52
                radius: 16
                color: index % 2 ? Theme.tokens.ownBubble : Theme.tokens.peerBubble

                Text {
                    anchors.fill: parent
                    anchors.margins: 12
                    font: Theme.ts(14)
                    color: Theme.tokens.text
                    text: S.t("Message number ", "پیام شمارهٔ ") + S.digits(parent.index + 1)
                }
            }
        }
    }

    GlassBar {
        width: page.width
        height: 56
        backdrop: content
        bottomLine: true

        Row {
            anchors.fill: parent
            anchors.leftMargin: 8
            spacing: 8

            GlassIconButton {
                anchors.verticalCenter: parent.verticalCenter
                backdrop: content
                icon: "arrow_back"
                tooltip: S.t("Back", "بازگشت")
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                font: Theme.ts(17, 700)
                color: Theme.tokens.textHeading
                text: S.t("Glass surfaces", "سطح‌های شیشه‌ای")
            }
        }
    }

    Glass {
        x: 16
        y: 150
        width: page.width - 32
        height: 120
        corners: [26, 26, 0, 0]
        padding: 14
        backdrop: content

        Column {
            spacing: 10

            Waveform {
                width: 300
                levels: [0.1, 0.3, 0.6, 0.9, 0.5, 0.2, 0.0, 0.4, 0.8, 1.0, 0.7, 0.3, 0.15, 0.5,
                    0.65, 0.9, 0.4, 0.25, 0.1, 0.35, 0.55, 0.75, 0.45, 0.2, 0.05, 0.3, 0.6, 0.8,
                    0.5, 0.25]
                progress: 0.4
                playedColor: Theme.tokens.accent
                restColor: Theme.tokens.textHint
            }

            Row {
                spacing: 12

                TrackCover {
                    width: 40
                    height: 40
                    cover: ""
                }

                TrackCover {
                    width: 40
                    height: 40
                    cover: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAGElEQVR4nGOwqfj/v8IGQjLAWUCSAacMAMMyGzH+nyhEAAAAAElFTkSuQmCC"
                }

                StickerPlaceholder {
                    size: 40
                }

                GifBadge {
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    Row {
        x: 16
        y: 300
        spacing: 12

        GlassPillButton {
            backdrop: content
            label: S.t("Join channel", "پیوستن به کانال")
            icon: "add"
        }

        GlassPillButton {
            backdrop: content
            enabled: false
            label: S.t("Muted", "بی‌صدا")
        }
    }

    BottomCapsule {
        width: page.width
        anchors.bottom: parent.bottom

        Glass {
            anchors.fill: parent
            radius: 25
            backdrop: content

            Text {
                anchors.centerIn: parent
                font: Theme.ts(15, 600)
                color: Theme.tokens.text
                text: S.t("Write a message…", "پیام بنویسید…")
            }
        }
    }
}
