import QtQuick
import Quorel.Ui

// Network badges at the sizes their callers use, plain and ringed, beside the networks' names,
// and one badge the test sets up (`probe`).
Rectangle {
    id: page

    width: 560
    height: 760
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        Repeater {
            model: ["telegram", "whatsapp", "instagram", "bale", "rubika", "eitaa", "linkedin",
                    "googlechat", "email", "signal", "discord", "splus", "slack", "matrix"]

            Row {
                id: line

                required property string modelData

                spacing: 8

                Repeater {
                    model: [18, 20, 34, 36]

                    NetworkBadge {
                        required property int modelData

                        anchors.verticalCenter: parent.verticalCenter
                        network: line.modelData
                        size: modelData
                        ring: modelData === 20 || modelData === 36 ? Theme.tokens.background : "transparent"
                    }
                }
                // A ringed badge over an avatar, as the lists show it.
                Item {
                    width: 40
                    height: 38
                    anchors.verticalCenter: parent.verticalCenter

                    Avatar {
                        id: face

                        size: 34
                        name: line.modelData
                    }
                    NetworkBadge {
                        anchors.right: face.right
                        anchors.bottom: face.bottom
                        anchors.rightMargin: -3
                        anchors.bottomMargin: -3
                        network: line.modelData
                        size: 18
                        ring: Theme.tokens.background
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 170
                    text: S.networkName(line.modelData)
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(14, 500)
                    color: Theme.tokens.text
                }
            }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        spacing: 8

        NetworkBadge { objectName: "probe"; size: 64 }
        NetworkBadge { network: "telegram"; size: 64; ring: Theme.tokens.background }
    }
}
