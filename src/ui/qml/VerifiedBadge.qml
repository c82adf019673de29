import QtQuick
import Quorel.Ui

// The verified mark for "blue", "gold" or "gray" (compared exactly), 4 pixels after what
// precedes it; nothing at all for any other value.
Item {
    id: badge

    property string verified
    property real size: 16
    readonly property color tone: Pictures.verifiedColor(verified)

    visible: tone.a > 0
    implicitWidth: visible ? size + 4 : 0
    implicitHeight: visible ? size : 0
    Accessible.role: Accessible.Graphic
    Accessible.name: S.t("Verified", "تأییدشده")

    Icon {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        name: "verified"
        size: badge.size
        color: badge.tone
    }
}
