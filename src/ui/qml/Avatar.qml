import QtQuick
import Quorel.Ui

// The round picture of a person or room: the photo, or the initials on a gradient chosen by
// the name (or by `seed`), with a presence dot when `online` and a call badge when `inCall`.
//
//   Avatar { name: room.title; imageUrl: room.avatarUrl; size: 48; online: true; presence: "busy" }
//
// The photo is decoded for the avatar's size; until it has a frame the circle shows `fill`,
// and a photo that fails shows the initials. With `tappable` it reacts to taps (`tapped`).
// Lists show many avatars at once: the photo, the presence dot, the call badge and the press
// area are made only for the avatars that have them.
Item {
    id: avatar

    property string name
    property string imageUrl
    property real size: 40
    property string presence
    property bool online: false
    property bool inCall: false
    // A number, or undefined for the hash of the name.
    property var seed
    property bool tappable: false
    readonly property bool hasImage: imageUrl.length > 0
    readonly property var colors: Pictures.avatarColors(name, seed)
    // The photo has a frame on screen.
    readonly property bool photoReady: picture.item !== null && picture.item.ready
    readonly property bool photoFailed: picture.item !== null && picture.item.failed

    signal tapped

    implicitWidth: size
    implicitHeight: size
    Accessible.role: tappable ? Accessible.Button : Accessible.Graphic
    Accessible.name: name

    Rectangle {
        id: initialsView

        anchors.fill: parent
        radius: width / 2
        visible: !avatar.hasImage || avatar.photoFailed
        gradient: Gradient {
            GradientStop { position: 0; color: avatar.colors[0] }
            GradientStop { position: 1; color: avatar.colors[1] }
        }

        Text {
            anchors.centerIn: parent
            text: initialsView.visible ? Pictures.initials(avatar.name) : ""
            textFormat: Text.PlainText
            font: Theme.ts(avatar.size * 0.4, 700)
            lineHeight: 1.1
            color: "white"
            style: Text.Outline
            styleColor: "#33000000"
        }
    }

    // The photo, over the fill colour until it has a frame.
    Loader {
        id: picture

        anchors.fill: parent
        active: avatar.hasImage
        sourceComponent: Item {
            readonly property alias ready: photo.ready
            readonly property alias failed: photo.failed

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                visible: !photo.ready && !photo.failed
                color: Theme.tokens.fill
            }
            RoundImage {
                id: photo

                anchors.fill: parent
                radius: width / 2
                source: Pictures.sizedNetImage(avatar.imageUrl, avatar.size, Screen.devicePixelRatio)
            }
        }
    }

    // The press shade of a tappable avatar.
    Loader {
        anchors.fill: parent
        active: avatar.tappable
        sourceComponent: MouseArea {
            id: area

            onClicked: avatar.tapped()

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "black"
                opacity: area.pressed ? 0.12 : 0
            }
        }
    }

    Loader {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: -1
        anchors.bottomMargin: -1
        active: avatar.online
        sourceComponent: PresenceDot {
            diameter: Pictures.presenceDiameter(avatar.size)
            online: avatar.online
            presence: avatar.presence
            ringColor: Theme.tokens.background
        }
    }

    Loader {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -3
        active: avatar.inCall
        sourceComponent: Item {
            width: 20
            height: 20

            BoxShadow {
                anchors.fill: parent
                radius: 10
                color: "#42000000"
                offsetY: 2
                blurRadius: 4
            }

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: "#19AD7C"

                Icon {
                    anchors.centerIn: parent
                    name: "call"
                    size: 12
                    color: "white"
                }
            }
        }
    }
}
