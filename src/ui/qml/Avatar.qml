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
    readonly property AvatarPhoto photo: picture.item as AvatarPhoto
    readonly property bool photoReady: photo !== null && photo.ready
    readonly property bool photoFailed: photo !== null && photo.failed

    signal tapped

    implicitWidth: size
    implicitHeight: size
    Accessible.role: tappable ? Accessible.Button : Accessible.Graphic
    Accessible.name: name

    AvatarInitials {
        id: initialsView

        anchors.fill: parent
        visible: !avatar.hasImage || avatar.photoFailed
        name: avatar.name
        colors: avatar.colors
        size: avatar.size
    }

    // The photo, over the fill colour until it has a frame.
    Loader {
        id: picture

        anchors.fill: parent
        active: avatar.hasImage
        source: active ? "AvatarPhoto.qml" : ""
        onLoaded: {
            const photo = item as AvatarPhoto
            photo.url = Qt.binding(() => avatar.imageUrl)
            photo.size = Qt.binding(() => avatar.size)
        }
    }

    // The press shade of a tappable avatar.
    Loader {
        anchors.fill: parent
        active: avatar.tappable
        source: active ? "AvatarPress.qml" : ""
        onLoaded: (item as AvatarPress).clicked.connect(avatar.tapped)
    }

    Loader {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: -1
        anchors.bottomMargin: -1
        active: avatar.online
        source: active ? "PresenceDot.qml" : ""
        onLoaded: {
            const dot = item as PresenceDot
            dot.diameter = Qt.binding(() => Pictures.presenceDiameter(avatar.size))
            dot.online = Qt.binding(() => avatar.online)
            dot.presence = Qt.binding(() => avatar.presence)
            dot.ringColor = Qt.binding(() => Theme.tokens.background)
        }
    }

    Loader {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -3
        active: avatar.inCall
        source: active ? "AvatarCallBadge.qml" : ""
    }
}
