import QtQuick
import QtQuick.Controls
import Quorel.Ui

// The composer's "Post to" pill: the target's avatar (a spinner while there is none yet), the
// label and the target's name ("Your profile" for the user's own), and a down arrow when it
// can be tapped.
//
//   PostTargetButton { target: composer.target; tappable: true; onTapped: composer.pickTarget() }
Item {
    id: button

    /// {kind, name, avatarUrl (absolute)} of the target; null while there is none.
    property var target: null
    property bool tappable: false
    /// The name's room before it is cut with an ellipsis.
    property real maxNameWidth: 240
    readonly property bool hasTarget: target !== null && target !== undefined
    signal tapped

    objectName: "post-target"
    implicitWidth: row.implicitWidth + 8
    implicitHeight: 36

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.tokens.separator
    }
    Row {
        id: row

        x: 5
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Avatar {
            visible: button.hasTarget
            anchors.verticalCenter: parent.verticalCenter
            size: 26
            name: button.hasTarget ? (button.target.name ?? "") : ""
            imageUrl: button.hasTarget ? (button.target.avatarUrl ?? "") : ""
        }
        BusyIndicator {
            visible: !button.hasTarget
            running: visible
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: S.t("Post to", "ارسال در")
            textFormat: Text.PlainText
            font: Theme.ts(13)
            color: Theme.tokens.textSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, button.maxNameWidth)
            text: !button.hasTarget ? "" : button.target.kind === "profile" ? S.t("Your profile", "پروفایل شما") : (button.target.name ?? "")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.ts(13.5, Font.Bold)
            color: Theme.tokens.text
        }
        Icon {
            visible: button.tappable
            anchors.verticalCenter: parent.verticalCenter
            name: "keyboard_arrow_down"
            size: 18
            color: Theme.tokens.textSecondary
        }
    }
    TapHandler {
        enabled: button.tappable
        onTapped: button.tapped()
    }
}
