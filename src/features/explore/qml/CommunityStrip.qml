import QtQuick
import Quorel.Ui
import Quorel.Features.Explore

// Its delegate and footer read the model by id (they are made in this file's context; a bound
// component would not make the list's footer here).
// qmllint disable unqualified

// The communities of a topic above its community posts: at most twelve tiles and "All", or a
// 4-pixel gap while none came (none, not yet, or a failure). Loaded once: a new topic is a
// new strip.
//
//   CommunityStrip { topic: "art" }
Item {
    id: strip

    property string topic

    objectName: "community-strip"
    implicitHeight: vm.shown ? 96 : 4

    CommunityStripModel {
        id: vm

        topic: strip.topic
    }
    // A list rather than a row in a flickable: it starts at its first tile in either
    // direction (at the right in Persian).
    ListView {
        objectName: "community-strip-list"
        anchors.fill: parent
        visible: vm.shown
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        leftMargin: 8
        rightMargin: 8
        model: vm.rooms

        delegate: StripTile {
            id: tileOf

            required property double roomId
            required property string name
            required property string avatarUrl

            objectName: "strip-" + roomId
            label: name
            picture: Avatar {
                size: 52
                name: tileOf.name
                imageUrl: tileOf.avatarUrl
                seed: tileOf.roomId
            }
            onTapped: vm.open(tileOf.roomId)
        }
        footer: StripTile {
            objectName: "strip-all"
            label: S.t("All", "همه")
            picture: Rectangle {
                width: 52
                height: 52
                radius: 26
                color: Qt.alpha(Theme.tokens.accent, 0.14)

                Icon {
                    anchors.centerIn: parent
                    name: "grid_view"
                    variant: "round"
                    size: 24
                    color: Theme.tokens.accent
                }
            }
            onTapped: vm.all()
        }
    }

    component StripTile: Item {
        id: tile

        property string label
        property alias picture: holder.data

        signal tapped

        width: 74
        height: 96

        Column {
            anchors.centerIn: parent
            spacing: 6

            Item {
                id: holder

                anchors.horizontalCenter: parent.horizontalCenter
                width: 52
                height: 52
            }
            Text {
                width: 70
                text: tile.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignHCenter
                font: Theme.ts(12)
                color: Theme.tokens.text
            }
        }
        TapHandler {
            onTapped: tile.tapped()
        }
    }
}
