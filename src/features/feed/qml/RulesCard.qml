pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Features.Feed
import Quorel.Ui

// A community's rules under the composer's target button: closed it says how many there are,
// open it lists them (at most 200 px, scrolling beyond). Text without rules takes no space.
//
//   RulesCard { width: parent.width; rules: target.rules }
Item {
    id: card

    property string rules
    /// The room left below the card.
    property real margin: 16
    property alias open: rulesModel.open
    readonly property bool shown: rulesModel.count > 0

    visible: shown
    implicitHeight: shown ? box.height + margin : 0

    RulesCardModel {
        id: rulesModel

        text: card.rules
    }
    Rectangle {
        id: box

        objectName: "composer-rules"
        width: parent.width
        height: head.height + body.height
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(Theme.tokens.borderStrong.r, Theme.tokens.borderStrong.g, Theme.tokens.borderStrong.b, 0.6)
        clip: true

        Item {
            id: head

            objectName: "composer-rules-toggle"
            width: parent.width
            height: Math.max(titles.implicitHeight, 24) + 24

            Icon {
                id: gavel

                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "gavel"
                size: 18
                color: Theme.tokens.accent
            }
            Column {
                id: titles

                anchors.left: gavel.right
                anchors.leftMargin: 10
                anchors.right: label.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    width: parent.width
                    text: S.t("Community rules", "قوانین انجمن")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    font: Theme.ts(14, Font.Bold)
                    color: Theme.tokens.text
                }
                Text {
                    width: parent.width
                    visible: !rulesModel.open
                    text: S.t("Read them before you post", "پیش از نوشتن، آن‌ها را بخوانید")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    font: Theme.ts(12.5)
                    color: Theme.tokens.textSecondary
                }
            }
            Text {
                id: label

                anchors.right: arrow.left
                anchors.rightMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                text: rulesModel.label
                textFormat: Text.PlainText
                font: Theme.ts(13, Font.DemiBold)
                color: Theme.tokens.accent
            }
            Icon {
                id: arrow

                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "keyboard_arrow_down"
                size: 20
                color: Theme.tokens.accent
                rotation: rulesModel.open ? 180 : 0

                Behavior on rotation {
                    NumberAnimation {
                        duration: 180
                    }
                }
            }
            TapHandler {
                onTapped: rulesModel.toggle()
            }
        }
        Item {
            id: body

            anchors.top: head.bottom
            width: parent.width
            height: rulesModel.open ? list.height + 18.5 : 0
            clip: true

            Behavior on height {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.OutCubic
                }
            }

            Rectangle {
                width: parent.width
                height: 0.5
                color: Theme.tokens.separator
            }
            ListView {
                id: list

                objectName: "composer-rules-list"
                x: 12
                y: 8.5
                width: parent.width - 24
                height: Math.min(contentHeight, 200)
                model: rulesModel.rules
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar {
                    policy: list.contentHeight > list.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
                }
                delegate: Text {
                    required property string modelData

                    width: ListView.view.width
                    topPadding: 4
                    bottomPadding: 4
                    text: modelData
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    lineHeight: 1.6
                    font: Theme.ts(13.5)
                    color: Theme.tokens.text
                }
            }
        }
    }
}
