import QtQuick
import Quorel.Ui

// An avatar without a photo: the initials of `name` on the gradient `colors`, in a circle, with
// the letters at 0.4 of `size`.
//
//   AvatarInitials { anchors.fill: parent; name: room.title; colors: Pictures.avatarColors(room.title, undefined); size: 48 }
Rectangle {
    id: initials

    property string name
    property var colors: Pictures.avatarColors(name, undefined)
    property real size: width

    radius: width / 2
    gradient: Gradient {
        GradientStop { position: 0; color: initials.colors[0] }
        GradientStop { position: 1; color: initials.colors[1] }
    }

    Text {
        id: letters

        anchors.centerIn: parent
        text: initials.visible ? Pictures.initials(initials.name) : ""
        textFormat: Text.PlainText
        font: Theme.ts(initials.size * 0.4, 700)
        lineHeight: 1.1
        color: "white"
        // An emoji has no outline (Pictures.initialsOutlined).
        style: Pictures.initialsOutlined(letters.text) ? Text.Outline : Text.Normal
        styleColor: "#33000000"
    }
}
