import QtQuick

// The tiles' credit line: small dark text on white, always left to right. Placed by the map in
// its bottom end corner.
Rectangle {
    implicitWidth: credit.implicitWidth + 8
    implicitHeight: credit.implicitHeight + 2
    width: implicitWidth
    height: implicitHeight
    color: Qt.rgba(1, 1, 1, 0.75)

    Text {
        id: credit

        anchors.centerIn: parent
        LayoutMirroring.enabled: false
        text: "© OpenStreetMap"
        textFormat: Text.PlainText
        font.family: "DejaVu Sans"
        font.pixelSize: 10
        color: "#333333"
    }
}
