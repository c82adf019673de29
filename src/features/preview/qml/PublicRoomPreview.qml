import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat
import Quorel.Features.Preview

// The preview of a public channel or group the account has not joined: the page bar with the
// room's name, then the room's latest messages read-only under its card (the list starts at the
// bottom; the card is its topmost item), and the join button in a bottom capsule. A spinner
// until both are loaded, "Something went wrong" after a failure; a community shows
// `communityPage` in its place, and a room the account is in opens as a chat.
//
//   PublicRoomPreview { roomId: 91; communityPage: Component { CommunityPage { roomId: 91 } } }
Item {
    id: page

    property double roomId
    /// The community page of the same room, shown when the room is a community.
    property Component communityPage: null
    readonly property alias model: vm

    PublicRoomPreviewModel {
        id: vm

        roomId: page.roomId
    }

    Loader {
        anchors.fill: parent
        active: vm.community
        sourceComponent: page.communityPage
    }

    Rectangle {
        anchors.fill: parent
        visible: !vm.community
        color: Theme.tokens.background

        PageBar {
            id: bar

            width: parent.width
            title: vm.name
            // Back along the addresses, or the in-app Back when there is none.
            onBack: Nav.appBack()
        }

        Item {
            anchors.top: bar.bottom
            anchors.bottom: parent.bottom
            width: parent.width

            EmptyState {
                objectName: "previewFailed"
                anchors.fill: parent
                visible: vm.failed
                icon: "error_outline"
                message: S.t("Something went wrong", "مشکلی پیش آمد")
            }
            BusyIndicator {
                objectName: "previewSpinner"
                anchors.centerIn: parent
                visible: running
                running: !vm.failed && !vm.loaded
            }

            ListView {
                id: list

                objectName: "previewList"
                anchors.top: parent.top
                anchors.bottom: capsule.top
                width: parent.width
                visible: vm.loaded && !vm.failed
                verticalLayoutDirection: ListView.BottomToTop
                clip: true
                model: vm.loaded ? vm.messages : null
                bottomMargin: 8
                topMargin: 8
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                // With the list drawn bottom to top, the footer is its topmost item. The file
                // is not a bound component (a ListView made no footer from one), so the footer
                // and the rows read the page's ids unqualified.
                footer: PreviewCard {
                    width: list.width // qmllint disable unqualified
                    name: vm.name // qmllint disable unqualified
                    username: vm.username // qmllint disable unqualified
                    avatarUrl: vm.avatarUrl // qmllint disable unqualified
                    audience: vm.audience // qmllint disable unqualified
                    description: vm.description // qmllint disable unqualified
                }

                delegate: Item {
                    id: row

                    required property var model

                    width: ListView.view.width
                    implicitHeight: bubble.implicitHeight
                    height: implicitHeight

                    MessageBubble {
                        id: bubble

                        objectName: "previewMessage"
                        width: parent.width
                        bubble: row.model.bubble
                        message: row.model
                        roomId: page.roomId // qmllint disable unqualified
                        mine: false
                        firstInGroup: row.model.firstInGroup
                        parentMessage: row.model.parentMessage
                        roomType: vm.roomType // qmllint disable unqualified
                        widthLimit: Math.min(640, Math.max(220, list.width * 0.85)) // qmllint disable unqualified
                        myUsername: vm.myUsername // qmllint disable unqualified
                    }
                }
            }

            BottomCapsule {
                id: capsule

                anchors.bottom: parent.bottom
                width: parent.width
                visible: vm.loaded && !vm.failed
                height: visible ? implicitHeight : 0

                GlassPillButton {
                    objectName: "join-public"
                    anchors.centerIn: parent
                    label: vm.joinLabel
                    enabled: !vm.joining
                    onClicked: vm.join()
                }
            }
        }
    }
}
