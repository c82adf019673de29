pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui

// The introduction of a secret chat that holds nothing but system messages, in place of the
// message list: on a dark glass card at most 320 wide, a green circle with a white lock, the
// heading with the other person's name, and the four points of a secret chat, each after a
// white check mark.
//
//   SecretIntro { anchors.centerIn: parent; name: vm.title; backdrop: wallpaper }
Glass {
    id: intro

    /// The other person's name ("" when unknown).
    property string name
    /// The widest the card may be (the room it has); never more than 320.
    property real available: 320

    readonly property var points: [
        S.t("End-to-end encrypted: only the two of you can read it",
            "رمزنگاری سرتاسری: فقط شما دو نفر می‌توانید بخوانید"),
        S.t("Leaves no trace on our servers", "هیچ متن خوانایی روی سرورهای ما نمی‌ماند"),
        S.t("Messages can vanish on a timer", "پیام‌ها می‌توانند با تایمر حذف شوند"),
        S.t("Bound to this device; cannot be forwarded",
            "فقط روی همین دستگاه؛ قابل بازارسال نیست")
    ]

    objectName: "secretIntro"
    width: Math.min(320, available)
    height: column.implicitHeight + 2 * padding
    radius: 20
    padding: 20
    tint: "#000000"
    tintOpacity: 0.65
    shadow: false

    Column {
        id: column

        width: intro.width - 2 * intro.padding
        spacing: 10

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            radius: 28
            color: "#FF34C759"

            Icon {
                anchors.centerIn: parent
                name: "lock"
                size: 28
                color: "white"
            }
        }
        Text {
            objectName: "secretIntroHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font: Theme.ts(16, Font.Bold)
            color: "white"
            text: S.t("You started a secret chat with " + intro.name,
                      "یک گفتگوی امن با " + intro.name + " شروع کردید")
        }
        Item {
            width: 1
            height: 2
        }
        Repeater {
            model: intro.points

            Item {
                id: point

                required property string modelData

                width: column.width
                height: Math.max(check.height, pointText.implicitHeight)

                Icon {
                    id: check

                    anchors.left: parent.left
                    y: 1
                    name: "check"
                    size: 18
                    color: "white"
                }
                Text {
                    id: pointText

                    objectName: "secretIntroPoint"
                    anchors.left: check.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font: Theme.ts(14)
                    color: "white"
                    text: point.modelData
                }
            }
        }
    }
}
