import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Guest

// The screen of /guest/<key>: the conversation's name, the guest's name, Enter.
Rectangle {
    id: screen

    property string guestKey

    color: Theme.tokens.background

    GuestJoinModel {
        id: guest

        guestKey: screen.guestKey
    }

    function enter() {
        if (!guest.replacesSession) {
            guest.join();
            return;
        }
        Nav.confirm(screen, S.t("You are signed in to an account. Join as a guest and leave it on this window?",
                                "با یک حساب وارد شده‌اید. به عنوان مهمان وارد می‌شوید و از این حساب در این پنجره خارج می‌شوید؟"),
                    { danger: true }).then(yes => {
            if (yes)
                guest.join();
        });
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 64)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            width: Math.min(380, screen.width - 48)
            x: (screen.width - width) / 2
            y: Math.max(32, (parent.height - implicitHeight) / 2)
            spacing: 16

            BrandMark {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 64
                color: "white"
            }
            Text {
                width: parent.width
                visible: guest.invalid
                text: S.t("This guest link is not valid or has been turned off.",
                          "این لینک مهمان معتبر نیست یا غیرفعال شده است.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.ts(16)
                color: Theme.tokens.text
            }
            Column {
                width: parent.width
                visible: !guest.invalid
                spacing: 16

                Column {
                    width: parent.width
                    spacing: 4

                    Text {
                        width: parent.width
                        text: S.t("Join as a guest", "ورود به عنوان مهمان به")
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        font: Theme.ts(14)
                        color: Theme.tokens.textSecondary
                    }
                    Text {
                        width: parent.width
                        text: guest.roomName
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        font: Theme.ts(20, 700)
                        color: Theme.tokens.textHeading
                    }
                }
                LabeledField {
                    width: parent.width
                    label: S.t("Your name", "نام شما")

                    KitTextField {
                        id: yourName

                        objectName: "guest-name"
                        width: parent.width
                        TextLimit.maximum: 60
                        focus: true
                        Accessible.name: S.t("Your name", "نام شما")
                        onTextEdited: guest.name = text
                        onAccepted: screen.enter()
                        Component.onCompleted: forceActiveFocus()
                    }
                }
                KitButton {
                    width: parent.width
                    enabled: guest.canJoin
                    text: guest.busy ? "" : S.t("Enter", "ورود")
                    onClicked: screen.enter()

                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        visible: guest.busy
                        running: visible
                        palette.dark: Theme.theme.buttonForeground
                    }
                }
                Text {
                    width: parent.width
                    text: S.t("Guests see only this conversation and its calls.",
                              "مهمان‌ها فقط همین گفتگو و تماس‌های آن را می‌بینند.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font: Theme.ts(12)
                    color: Theme.tokens.textHint
                }
            }
        }
    }
}
