pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Composer

// The last stop before files are sent: a header with the title and a close button, what goes
// (one big preview, a wrap of tiles, or file rows) and one caption for them all with the round
// Send button. Send answers the trimmed caption; closing otherwise answers nothing.
Rectangle {
    id: sheet

    property SendFilesState state
    property bool dialog: false
    readonly property var items: state ? state.items : []

    function send() {
        Nav.close(sheet, sheet.state.captionOf(caption.text));
    }

    implicitWidth: dialog ? 440 : 640
    implicitHeight: header.height + bodyView.height + captionRow.height + 16 * 4
    color: dialog ? Theme.theme.dialogBackground : "transparent"
    radius: dialog ? 20 : 0
    Accessible.role: Accessible.Dialog
    Accessible.name: sheet.state ? sheet.state.title : ""

    Component.onCompleted: caption.forceActiveFocus()

    // 1. The header: the title and the close button.
    Item {
        id: header

        x: 16
        y: 16
        width: parent.width - 32
        height: 40

        Text {
            anchors.left: parent.left
            anchors.right: close.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: sheet.state ? sheet.state.title : ""
            textFormat: Text.PlainText
            font: Theme.ts(17, 700)
            color: Theme.tokens.textHeading
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
        }
        Item {
            id: close

            objectName: "send-files-close"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            Accessible.role: Accessible.Button
            Accessible.name: S.t("Cancel", "انصراف")
            Accessible.onPressAction: Nav.close(sheet)

            Rectangle {
                anchors.fill: parent
                radius: 18
                color: closeArea.containsMouse ? Theme.tokens.hover : "transparent"
            }
            Icon {
                anchors.centerIn: parent
                name: "close"
                size: 22
                color: Theme.tokens.textSecondary
            }
            MouseArea {
                id: closeArea

                anchors.fill: parent
                hoverEnabled: true
                onClicked: Nav.close(sheet)
            }
            KitToolTip {
                shown: closeArea.containsMouse
                text: S.t("Cancel", "انصراف")
            }
        }
    }

    // 2. The body; it scrolls when it does not fit.
    Flickable {
        id: bodyView

        x: 16
        anchors.top: header.bottom
        anchors.topMargin: 12
        width: parent.width - 32
        // The sheet never grows past the window's room for it.
        height: Math.min(contentHeight, Math.max(120, sheet.Window.height * 0.9 - 190))
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: body

            width: bodyView.width
            spacing: 8

            // One picture or video.
            Rectangle {
                objectName: "send-files-big"
                visible: sheet.state && sheet.state.body === "single"
                width: parent.width
                height: {
                    if (!big.ready || big.implicitWidth <= 0)
                        return 160;
                    return Math.max(160, Math.min(340, width * big.implicitHeight / big.implicitWidth));
                }
                radius: 18
                color: Theme.tokens.surfaceMuted
                clip: true

                Image {
                    id: big

                    readonly property bool ready: status === Image.Ready
                    anchors.fill: parent
                    anchors.margins: 2
                    visible: source != ""
                    source: sheet.items.length === 1 && sheet.state.body === "single" ? sheet.items[0].image : ""
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    sourceSize.width: 800
                }
                Icon {
                    anchors.centerIn: parent
                    visible: !big.ready
                    name: "movie"
                    size: 56
                    color: Theme.tokens.textSecondary
                }
                PlayBadge {
                    anchors.centerIn: parent
                    visible: sheet.items.length === 1 && sheet.items[0].video
                    size: 56
                }
            }

            // Pictures and videos: tiles.
            Flow {
                visible: sheet.state && sheet.state.body === "media"
                width: parent.width
                spacing: 8

                Repeater {
                    model: sheet.state && sheet.state.body === "media" ? sheet.items : []

                    Rectangle {
                        id: thumbTile

                        required property var modelData
                        required property int index

                        objectName: "send-files-thumb-" + index
                        width: 96
                        height: 96
                        radius: 14
                        color: Theme.tokens.surfaceMuted

                        RoundImage {
                            id: thumb

                            anchors.fill: parent
                            radius: 14
                            visible: thumbTile.modelData.image !== ""
                            source: thumbTile.modelData.image
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: thumbTile.modelData.image === ""
                            name: "movie"
                            size: 36
                            color: Theme.tokens.textSecondary
                        }
                        PlayBadge {
                            anchors.centerIn: parent
                            visible: thumbTile.modelData.video
                            size: 32
                        }
                    }
                }
            }

            // Any other mix: one row per file.
            Repeater {
                model: sheet.state && sheet.state.body === "files" ? sheet.items : []

                Item {
                    id: fileRow

                    required property var modelData
                    required property int index

                    objectName: "send-files-row-" + index
                    width: body.width
                    height: 56

                    Item {
                        id: badge

                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 46
                        height: 46

                        DiagonalGradient {
                            anchors.fill: parent
                            radius: 14
                            colors: Surfaces.accentGradient(Theme.tokens.accent)
                        }
                        Text {
                            objectName: "send-files-badge"
                            anchors.centerIn: parent
                            visible: fileRow.modelData.badge !== ""
                            text: fileRow.modelData.badge
                            textFormat: Text.PlainText
                            font.family: Theme.ts(11).family
                            font.pointSize: 11.5
                            font.weight: Font.ExtraBold
                            color: "white"
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: fileRow.modelData.badge === ""
                            name: "insert_drive_file"
                            size: 24
                            color: "white"
                        }
                    }
                    Column {
                        anchors.left: badge.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2

                        Text {
                            width: parent.width
                            text: fileRow.modelData.name
                            textFormat: Text.PlainText
                            font: Theme.ts(15, 700)
                            color: Theme.tokens.text
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            horizontalAlignment: Text.AlignLeft
                        }
                        Text {
                            visible: fileRow.modelData.size !== ""
                            width: parent.width
                            text: fileRow.modelData.size
                            textFormat: Text.PlainText
                            font: Theme.ts(13)
                            color: Theme.tokens.textSecondary
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                }
            }
        }
    }

    // 3. The caption and Send, left to right in both languages.
    Item {
        id: captionRow

        x: 16
        anchors.top: bodyView.bottom
        anchors.topMargin: 16
        width: parent.width - 32
        height: Math.max(48, field.height)
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        Rectangle {
            id: field

            anchors.left: parent.left
            anchors.right: sendButton.left
            anchors.rightMargin: 8
            anchors.bottom: parent.bottom
            height: Math.max(48, Math.min(caption.implicitHeight, caption.lineHeight * 5 + 24))
            radius: 24
            color: Theme.tokens.surfaceMuted

            Flickable {
                id: captionView

                anchors.fill: parent
                contentHeight: caption.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                TextArea.flickable: TextArea {
                    id: caption

                    readonly property real lineHeight: 21

                    objectName: "send-files-caption"
                    text: sheet.state ? sheet.state.initialCaption : ""
                    placeholderText: S.t("Add a caption…", "توضیح بنویس…")
                    placeholderTextColor: Theme.theme.inputHintColor
                    font: Theme.ts(15)
                    color: Theme.tokens.text
                    wrapMode: TextEdit.Wrap
                    horizontalAlignment: S.rtl ? Text.AlignRight : Text.AlignLeft
                    leftPadding: 18
                    rightPadding: 18
                    topPadding: 13
                    bottomPadding: 13
                    selectByMouse: true
                    background: null
                    Keys.onPressed: event => {
                        if (sheet.state && sheet.state.sendsOnKey(event.key, event.modifiers, event.isAutoRepeat)) {
                            event.accepted = true;
                            sheet.send();
                        }
                    }
                }
            }
        }
        Item {
            id: sendButton

            objectName: "send-files"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 48
            height: 48
            Accessible.role: Accessible.Button
            Accessible.name: S.t("Send", "ارسال")
            Accessible.onPressAction: sheet.send()

            DiagonalGradient {
                anchors.fill: parent
                radius: 24
                colors: Surfaces.accentGradient(Theme.tokens.accent)
            }
            Icon {
                anchors.centerIn: parent
                name: "send"
                size: 22
                color: "white"
            }
            MouseArea {
                id: sendArea

                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: sheet.send()
            }
            KitToolTip {
                shown: sendArea.containsMouse
                text: S.t("Send", "ارسال")
            }
        }
    }
}
