import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Standby

// Covers the whole main window while another page of this machine holds the account's link,
// and offers to take it back. Place it last in a stack that spans the window.
Item {
    id: cover

    anchors.fill: parent
    visible: standby.shown
    z: 100

    StandbyModel {
        id: standby
    }

    Rectangle {
        id: backdrop

        anchors.fill: parent
        color: Qt.rgba(Theme.tokens.background.r, Theme.tokens.background.g, Theme.tokens.background.b, 0.97)

        Behavior on color {
            ColorAnimation { duration: 200 }
        }
    }

    // Nothing under the cover takes the pointer or the keys.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Glass {
        anchors.centerIn: parent
        backdrop: backdrop
        width: Math.min(420, cover.width - 48)
        height: card.implicitHeight
        radius: 24

        Column {
            id: card

            width: parent.width
            padding: 28
            spacing: 14

            BrandMark {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 56
                color: Theme.tokens.accent
            }
            Text {
                width: card.width - 2 * card.padding
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: S.t("This page is paused", "این صفحه غیرفعال شد")
                font: Theme.ts(22, 800)
                color: Theme.tokens.textHeading
            }
            Text {
                width: card.width - 2 * card.padding
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                lineHeight: 1.6
                text: S.t("You have Quorel open in another tab or browser on this computer, so this page was paused.",
                          "شما پیام‌رسان کورل را در صفحه‌ی دیگری روی همین رایانه باز کرده‌اید؛ برای همین این صفحه را برایتان غیرفعال کردیم.")
                font: Theme.ts(14)
                color: Theme.tokens.textSecondary
            }
            KitButton {
                id: useButton

                anchors.horizontalCenter: parent.horizontalCenter
                implicitWidth: Math.max(220, contentItem.implicitWidth + 48)
                implicitHeight: 46
                text: S.t("Use this page", "فعال کردن این صفحه")
                background: Rectangle {
                    radius: height / 2
                    color: Theme.tokens.accent
                    opacity: useButton.down ? 0.85 : 1
                }
                onClicked: standby.activate()
            }
        }
    }
}
