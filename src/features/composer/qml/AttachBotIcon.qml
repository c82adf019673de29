import QtQuick
import Quorel.Ui

// An attachment-menu bot's icon: its menu icon in a circle on the surface colour when it has
// one (a picture as it is, an SVG drawing painted in the primary text colour), else — or when
// it does not load — the bot's avatar.
Item {
    id: icon

    property string name
    property string avatarUrl
    property string iconUrl
    property real size: 54
    readonly property bool iconShown: iconUrl !== "" && picture.status === Image.Ready
    readonly property bool iconFailed: iconUrl === "" || picture.status === Image.Error

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: !icon.iconFailed
        color: Theme.tokens.surfaceMuted

        Image {
            id: picture

            objectName: "attachBotPicture"
            anchors.fill: parent
            anchors.margins: icon.size * 0.2
            source: icon.iconUrl !== ""
                    ? Pictures.tintedNetImage(icon.iconUrl, Theme.tokens.text, width,
                                              Screen.devicePixelRatio)
                    : ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
    }
    Avatar {
        anchors.fill: parent
        visible: icon.iconFailed
        size: icon.size
        name: icon.name
        imageUrl: icon.avatarUrl
    }
}
