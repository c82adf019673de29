import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Web
import Quorel.Features.Chat
import Quorel.Features.Calls

// The page of a room's call: title, the grid the media page draws, the controls, and on a wide
// window the room's chat beside them. The page is always dark.
Rectangle {
    id: screen

    property int roomId: 0
    property bool ring: false
    property bool video: false
    property bool outside: false
    readonly property alias call: model
    readonly property bool wide: Nav.isWide
    readonly property bool chatShown: screen.wide && model.sideChat

    objectName: "callScreen"
    color: "#12151A"
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    CallScreenModel {
        id: model

        roomId: screen.roomId
        ring: screen.ring
        video: screen.video
        outside: screen.outside
        gridWidth: grid.width
    }

    // The media page draws the tiles inside the grid while the grid shows.
    readonly property bool drawsGrid: visible && model.body === "grid" && !model.asking
    onDrawsGridChanged: {
        if (drawsGrid)
            WebHost.placeMediaIn(grid);
        else
            WebHost.releaseMediaArea(grid);
    }
    Component.onCompleted: if (drawsGrid) WebHost.placeMediaIn(grid)
    Component.onDestruction: WebHost.releaseMediaArea(grid)

    component Round: Rectangle {
        id: round

        property string icon
        property bool active: false
        property color fill: "transparent"
        property string label
        signal tapped

        width: 54
        height: 54
        radius: 27
        color: round.fill.a > 0 ? round.fill : round.active ? Qt.rgba(1, 1, 1, 0.24) : Qt.rgba(1, 1, 1, 0.10)
        Accessible.role: Accessible.Button
        Accessible.name: round.label

        Icon {
            anchors.centerIn: parent
            name: round.icon
            size: 24
            color: "white"
        }
        MouseArea {
            id: area

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                tip.dismissed = true;
                round.tapped();
            }
        }
        KitToolTip {
            id: tip

            shown: area.containsMouse
            text: round.label
        }
    }

    Item {
        id: main

        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: screen.chatShown ? divider.left : parent.right

        Row {
            id: top

            x: 8
            y: 8
            width: main.width - 16
            height: 48
            spacing: 4

            Rectangle {
                width: 40
                height: 40
                radius: 20
                anchors.verticalCenter: parent.verticalCenter
                color: backArea.containsMouse ? Qt.rgba(1, 1, 1, 0.10) : "transparent"
                objectName: "callBack"

                Icon {
                    anchors.centerIn: parent
                    name: "arrow_back"
                    size: 24
                    color: "white"
                    rotation: S.isFa ? 180 : 0
                }
                MouseArea {
                    id: backArea

                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: model.toChat()
                }
                KitToolTip {
                    shown: backArea.containsMouse
                    text: S.t("Back to chat", "بازگشت به گفتگو")
                }
            }
            Column {
                width: top.width - 44
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    objectName: "callTitle"
                    width: parent.width
                    text: model.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(15, Font.DemiBold)
                    color: "white"
                }
                Text {
                    objectName: "callSubtitle"
                    width: parent.width
                    text: model.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(12)
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
            }
        }

        Rectangle {
            id: playAudio

            objectName: "callPlayAudio"
            anchors.top: top.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            visible: model.audioBlocked
            width: visible ? playRow.width + 32 : 0
            height: visible ? 40 : 0
            radius: 20
            color: Theme.tokens.link

            Row {
                id: playRow

                anchors.centerIn: parent
                spacing: 8

                Icon {
                    name: "volume_up"
                    size: 20
                    color: "white"
                }
                Text {
                    text: S.t("Play audio", "پخش صدا")
                    font: Theme.ts(14, Font.DemiBold)
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: model.enableAudio()
            }
        }

        Item {
            id: body

            anchors.top: playAudio.bottom
            anchors.topMargin: 4
            anchors.bottom: controls.top
            width: parent.width

            Text {
                objectName: "callConnecting"
                anchors.centerIn: parent
                visible: model.body === "connecting" && !model.asking
                text: S.t("Connecting…", "در حال اتصال…")
                font: Theme.ts(15)
                color: Qt.rgba(1, 1, 1, 0.8)
            }
            Text {
                objectName: "callMessage"
                anchors.fill: parent
                anchors.margins: 24
                visible: model.body === "failed" && !model.asking
                text: model.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: Theme.ts(15)
                color: "white"
            }
            // The media page is placed here and draws the tiles (with the grid's margins).
            Item {
                id: grid

                objectName: "callGrid"
                anchors.fill: parent
                visible: model.body === "grid" && !model.asking
            }
            Rectangle {
                objectName: "callJoinQuestion"
                anchors.centerIn: parent
                visible: model.asking
                width: Math.min(360, parent.width - 48)
                height: question.height + 40
                radius: 14
                color: "#232832"

                Column {
                    id: question

                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 18

                    Text {
                        width: parent.width
                        text: S.t("Join the call?", "به تماس می‌پیوندید؟")
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font: Theme.ts(17, Font.DemiBold)
                        color: "white"
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 12

                        KitTextButton {
                            objectName: "callCancel"
                            text: S.t("Cancel", "انصراف")
                            onClicked: model.cancel()
                        }
                        KitButton {
                            objectName: "callJoin"
                            text: S.t("Join", "پیوستن")
                            onClicked: model.join()
                        }
                    }
                }
            }
        }

        Flow {
            id: controls

            objectName: "callControls"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitControlsWidth, main.width - 28)
            spacing: 14

            readonly property int count: (model.listenOnly ? 1 : (model.hasState ? 3 : 2)) + 2
            readonly property real implicitControlsWidth: model.listenOnly
                ? pill.width + 2 * 54 + 2 * 14
                : count * 54 + (count - 1) * 14

            Rectangle {
                id: pill

                objectName: "callListenOnly"
                visible: model.listenOnly
                width: visible ? pillRow.width + 36 : 0
                height: 54
                radius: 27
                color: Qt.rgba(1, 1, 1, 0.10)

                Row {
                    id: pillRow

                    anchors.centerIn: parent
                    spacing: 8

                    Icon {
                        name: "headphones"
                        size: 22
                        color: "white"
                    }
                    Text {
                        text: S.t("Watching and listening", "فقط تماشا و شنیدن")
                        font: Theme.ts(14)
                        color: "white"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
            Round {
                objectName: "callMicrophone"
                visible: !model.listenOnly
                icon: model.micActive ? "mic" : "mic_off"
                active: model.micActive
                label: S.t("Microphone", "میکروفون")
                onTapped: model.toggleMic()
            }
            Round {
                objectName: "callCamera"
                visible: !model.listenOnly
                icon: model.cameraActive ? "videocam" : "videocam_off"
                active: model.cameraActive
                label: S.t("Camera", "دوربین")
                onTapped: model.toggleCamera()
            }
            Round {
                objectName: "callShareScreen"
                visible: !model.listenOnly && model.hasState
                icon: model.screenActive ? "stop_screen_share" : "screen_share"
                active: model.screenActive
                label: S.t("Share screen", "اشتراک صفحه")
                onTapped: model.toggleScreen()
            }
            Round {
                objectName: "callChat"
                icon: "chat"
                active: screen.chatShown
                label: S.t("Chat", "گفتگو")
                onTapped: model.chat(screen.wide)
            }
            Round {
                objectName: "callHangUp"
                icon: "call_end"
                fill: Theme.tokens.danger
                label: S.t("Hang up", "قطع")
                onTapped: model.leave()
            }
        }
    }

    Rectangle {
        id: divider

        visible: screen.chatShown
        anchors.right: side.left
        width: 1
        height: parent.height
        color: Qt.rgba(1, 1, 1, 0.12)
    }
    Loader {
        id: side

        anchors.right: parent.right
        width: screen.chatShown ? 380 : 0
        height: parent.height
        active: screen.chatShown
        // A chat view of its own, beside the one the room's address shows.
        sourceComponent: Component {
            ChatScreen {}
        }
        onLoaded: {
            item.objectName = "call-chat-" + screen.roomId;
            item.roomId = Qt.binding(() => screen.roomId);
        }
    }
}
