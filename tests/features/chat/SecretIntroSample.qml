import QtQuick
import Quorel.Ui
import Quorel.Features.Chat

// A secret chat's introduction over the chat page's background, as the page centres it.
Item {
    width: 380
    height: 400
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors.fill: parent
        color: Theme.tokens.background
    }
    Wallpaper {
        id: wallpaper

        anchors.fill: parent
        name: "none"
    }
    SecretIntro {
        anchors.centerIn: parent
        available: parent.width - 32
        name: S.rtl ? "امید" : "Omid"
        backdrop: wallpaper
    }
}
