import QtQuick
import Quorel.Ui

// The round mark of an outside network, `size` square: its logo covering the disc for the
// networks that have one, else its white icon (0.58 of the size) on the network's colour; a
// logo that cannot be loaded gives way to the icon. With a `ring` colour the disc is ringed 2
// pixels wide inside the same size (a badge laid over an avatar stands out from it).
//
//   NetworkBadge { network: "telegram"; size: 20; ring: Theme.tokens.background }
Item {
    id: badge

    property string network
    property real size: 20
    /// The ring's colour; transparent for none.
    property color ring: "transparent"
    readonly property var look: Pictures.networkStyle(network)
    /// The logo's address ("" for a network without one).
    property string logo: look.logo !== undefined ? look.logo : ""
    readonly property bool ringed: ring.a > 0
    readonly property bool logoShown: logo !== "" && !picture.failed

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: S.networkName(network)

    Rectangle {
        objectName: "networkRing"
        anchors.fill: parent
        visible: badge.ringed
        radius: width / 2
        color: badge.ring
    }
    Rectangle {
        id: disc

        objectName: "networkDisc"
        anchors.fill: parent
        anchors.margins: badge.ringed ? 2 : 0
        radius: width / 2
        color: badge.look.colour !== undefined ? badge.look.colour : "#8E8E93"

        RoundImage {
            id: picture

            objectName: "networkLogo"
            anchors.fill: parent
            radius: width / 2
            visible: badge.logo !== ""
            source: badge.logo
        }
        Icon {
            objectName: "networkIcon"
            anchors.centerIn: parent
            visible: !badge.logoShown
            name: badge.look.icon !== undefined ? badge.look.icon : "link"
            variant: badge.look.variant !== undefined ? badge.look.variant : "round"
            size: badge.size * 0.58
            color: "#FFFFFF"
        }
    }
}
