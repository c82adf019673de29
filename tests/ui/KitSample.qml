import QtQuick
import Quorel.Ui

// A sample page of the interface kit: colours, text styles, texts and digits of the window.
Rectangle {
    id: page

    width: 420
    height: 330
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Text {
            anchors.left: parent.left
            font: Theme.ts(20, 700)
            color: Theme.tokens.textHeading
            text: S.t("Interface kit", "کیت رابط کاربری")
        }
        Text {
            anchors.left: parent.left
            font: Theme.ts(14)
            color: Theme.tokens.text
            text: S.t(S.count(1234) + " new messages from ", S.count(1234) + " پیام جدید از ")
                  + S.isolateHandles("@ali.reza")
        }
        Text {
            anchors.left: parent.left
            font: Theme.ts(13)
            color: Theme.tokens.textSecondary
            text: S.formatSize(1536) + "  ·  " + S.formatDuration(3725000) + "  ·  " + S.digits("999+")
        }
        Text {
            anchors.left: parent.left
            font: Theme.ts(13, 500)
            color: Theme.tokens.peerBubbleLink
            text: Calendar.date(new Date(2025, 2, 21, 12, 0)) + "  ·  "
                  + Calendar.time(new Date(2025, 2, 21, 9, 5)) + "  ·  " + Calendar.monthTitle(1403, 12)
        }
        Rectangle {
            width: parent.width
            height: 64
            radius: 10
            color: Theme.tokens.popup(Theme.tokens.card)
            border.width: Theme.tokens.popupSide().width
            border.color: Theme.tokens.popupSide().color

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Repeater {
                    model: [Theme.tokens.accent, Theme.tokens.ownBubble, Theme.tokens.peerBubble,
                        Theme.tokens.danger, Theme.tokens.success, Theme.tokens.warning]
                    Rectangle {
                        required property color modelData
                        width: 36
                        height: 36
                        radius: 18
                        color: modelData
                        border.width: 1
                        border.color: Theme.tokens.separator
                    }
                }
            }
        }
        Row {
            anchors.left: parent.left
            spacing: 8

            Rectangle {
                width: 120
                height: Theme.theme.buttonHeight
                radius: Theme.theme.buttonRadius
                color: Theme.theme.buttonBackground

                Text {
                    anchors.centerIn: parent
                    font: Theme.theme.buttonFont
                    color: Theme.theme.buttonForeground
                    text: S.reply
                }
            }
            Rectangle {
                width: 120
                height: Theme.theme.buttonHeight
                radius: Theme.theme.buttonRadius
                color: Theme.theme.buttonDisabledBackground

                Text {
                    anchors.centerIn: parent
                    font: Theme.theme.buttonFont
                    color: Theme.theme.buttonForeground
                    text: S.cancel
                }
            }
        }
        Rectangle {
            width: parent.width * 0.8
            height: 40
            radius: 8
            color: Theme.theme.toastBackground

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                font: Theme.theme.toastFont
                color: Theme.theme.toastForeground
                text: S.t("Message sent", "پیام فرستاده شد")
            }
        }
    }
}
