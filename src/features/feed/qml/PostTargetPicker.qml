pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Features.Feed
import Quorel.Kit
import Quorel.Ui

// "Choose where to post": the user's profile and communities, searched as the user types, in
// two sections. A tap reports the row's target; the picker joins nothing itself.
//
//   PostTargetPicker { current: composer.targetMap; onPicked: index => composer.take(targets.target(index)); onBack: composer.closePicker() }
Rectangle {
    id: picker

    /// The composer's target as {"kind", "room_id"}; empty for none.
    property var current: ({})
    readonly property alias targets: targetsModel
    signal picked(int index)
    signal back

    color: Theme.tokens.card

    PostTargetsModel {
        id: targetsModel

        current: picker.current
        onPicked: index => picker.picked(index)
    }
    PageBar {
        id: bar

        width: parent.width
        title: S.t("Choose where to post", "انتخاب محل انتشار")
        onBack: picker.back()
    }
    KitTextField {
        id: search

        objectName: "post-target-search"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        topPadding: 9
        bottomPadding: 9
        leftPadding: 40
        font: Theme.ts(15)
        placeholderText: S.t("Search communities…", "جستجو در انجمن‌ها…")
        focus: true
        Component.onCompleted: forceActiveFocus()
        onTextChanged: targetsModel.search(text)

        Icon {
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            variant: "round"
            size: 20
            color: Theme.tokens.textHint
        }
    }
    Item {
        id: body

        anchors.top: search.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            anchors.centerIn: parent
            visible: targetsModel.loading
            running: visible
        }
        Text {
            objectName: "post-target-empty"
            anchors.centerIn: parent
            visible: targetsModel.empty
            text: S.t("Nothing to see here yet", "هنوز چیزی برای دیدن نیست")
            textFormat: Text.PlainText
            font: Theme.ts(14)
            color: Theme.tokens.textSecondary
        }
        ListView {
            id: list

            anchors.fill: parent
            visible: !targetsModel.loading && !targetsModel.empty
            clip: true
            model: targetsModel
            boundsBehavior: Flickable.StopAtBounds
            section.property: "heading"
            section.delegate: Text {
                required property string section

                width: ListView.view.width
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 6
                text: section
                textFormat: Text.PlainText
                font: Theme.ts(12.5, Font.DemiBold)
                color: Theme.tokens.textSecondary
            }
            delegate: Rectangle {
                id: row

                required property int index
                required property string key
                required property string name
                required property string avatarUrl
                required property string subtitle
                required property bool selected
                required property bool join

                objectName: "target-" + key
                width: ListView.view.width
                height: 64
                color: selected ? Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.08) : hover.hovered ? Theme.tokens.hover : "transparent"

                Avatar {
                    id: avatar

                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    size: 42
                    name: row.name
                    imageUrl: row.avatarUrl
                }
                Column {
                    anchors.left: avatar.right
                    anchors.leftMargin: 12
                    anchors.right: trailing.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        width: parent.width
                        text: row.name
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.ts(15, Font.DemiBold)
                        color: Theme.tokens.text
                    }
                    Text {
                        width: parent.width
                        visible: row.subtitle !== ""
                        text: row.subtitle
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.ts(13)
                        color: Theme.tokens.textSecondary
                    }
                }
                Item {
                    id: trailing

                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.selected ? check.width : row.join ? joinLabel.implicitWidth : 0
                    height: 24

                    Icon {
                        id: check

                        visible: row.selected
                        anchors.verticalCenter: parent.verticalCenter
                        name: "check_circle"
                        size: 22
                        color: Theme.tokens.accent
                    }
                    Text {
                        id: joinLabel

                        visible: !row.selected && row.join
                        anchors.verticalCenter: parent.verticalCenter
                        text: S.t("Join", "پیوستن")
                        textFormat: Text.PlainText
                        font: Theme.ts(14, Font.DemiBold)
                        color: Theme.tokens.accent
                    }
                }
                HoverHandler {
                    id: hover
                }
                TapHandler {
                    onTapped: targetsModel.pick(row.index)
                }
            }
        }
    }
}
