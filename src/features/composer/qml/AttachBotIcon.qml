import QtQuick
import Quorel.Ui

// An attachment-menu bot's icon: its menu icon in a circle on the surface colour when it has
// one (loaded as a picture, else as an SVG drawing), else — or when neither loads — the bot's
// avatar.
Item {
    id: icon

    property string name
    property string avatarUrl
    property string iconUrl
    property real size: 54
    readonly property bool iconShown: iconUrl !== "" && (picture.status === Image.Ready
                                                         || drawing.status === Image.Ready)
    readonly property bool iconFailed: iconUrl === "" || (picture.status === Image.Error
                                                          && drawing.status === Image.Error)

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: !icon.iconFailed
        color: Theme.tokens.surfaceMuted

        Image {
            id: picture

            anchors.fill: parent
            anchors.margins: icon.size * 0.2
            source: icon.iconUrl !== "" ? Pictures.netImage(icon.iconUrl) : ""
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        // The same address as an SVG drawing, tried once the picture failed.
        Image {
            id: drawing

            anchors.fill: parent
            anchors.margins: icon.size * 0.2
            source: picture.status === Image.Error && icon.iconUrl !== "" ? icon.iconUrl : ""
            fillMode: Image.PreserveAspectFit
            sourceSize.width: Math.round(width * 2)
            sourceSize.height: Math.round(height * 2)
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
