import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Shell

// "Connecting…": a small raised pill, shown while the realtime link has been connecting for a
// while, fading over 250 ms. It never takes pointer input.
Rectangle {
    id: banner

    objectName: "connectionBanner"
    enabled: false
    opacity: Shell.connecting ? 1 : 0
    visible: opacity > 0
    implicitWidth: row.implicitWidth + 28
    implicitHeight: 36
    radius: height / 2
    color: Theme.tokens.card
    border.color: Theme.tokens.separator
    border.width: 0.5

    Behavior on opacity {
        NumberAnimation {
            duration: 250
        }
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 10

        BusyIndicator {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            running: banner.visible
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: S.t("Connecting…", "در حال اتصال…")
            font: Theme.ts(13, 500)
            color: Theme.tokens.textHeading
        }
    }
}
