import QtQuick
import QtQuick.Controls
import Quorel.Features.Places
import Quorel.Kit
import Quorel.Ui

// The location sheet: the title with Cancel, the map (starting at the default place until the
// device's position is found), the chip while it is looked for, the zoom and my-location
// buttons, the hint line and the button that sends the point under the pin, or chooses it in
// pick mode. It closes with the place chosen ({lat, lng}) in pick mode, else with nothing.
Rectangle {
    id: sheet

    property double roomId
    property double parentSeq: -1
    property bool pickMode: false
    readonly property alias model: vm
    readonly property alias picker: pickerMap

    objectName: "locationSheet"
    implicitWidth: 560
    implicitHeight: column.implicitHeight + 32
    radius: 28
    color: Theme.tokens.background

    LocationSheetModel {
        id: vm

        roomId: sheet.roomId
        parentSeq: sheet.parentSeq
        pickMode: sheet.pickMode
        onMoveMap: (lat, lng, zoom) => pickerMap.map.moveTo(lat, lng, zoom)
        onDone: place => Nav.close(sheet, place)
    }

    // A white round button over the map.
    component MapButton: Rectangle {
        id: button

        property string icon

        signal pressed

        width: 40
        height: 40
        radius: 20
        color: "#FFFFFF"
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.12)

        Icon {
            anchors.centerIn: parent
            name: button.icon
            size: 22
            color: "#333333"
        }
        TapHandler {
            onTapped: button.pressed()
        }
    }

    Column {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        Item {
            width: parent.width
            height: 40

            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: S.t("Choose a location", "انتخاب موقعیت")
                textFormat: Text.PlainText
                font: Theme.ts(17, 700)
                color: Theme.tokens.textHeading
            }
            HeaderIcon {
                objectName: "locationClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon: "close"
                tooltip: S.t("Cancel", "انصراف")
                onPressed: Nav.close(sheet)
            }
        }
        Item {
            id: mapArea

            width: parent.width
            height: Math.min(380, (sheet.Window.window ? sheet.Window.window.height : 760) / 2)

            PickerMap {
                id: pickerMap

                objectName: "pickerMap"
                anchors.fill: parent
                initialLat: vm.startLat
                initialLng: vm.startLng
                initialZoom: vm.startZoom
                onMoved: (lat, lng) => vm.setPicked(lat, lng)
                layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                layer.effect: RoundMask {
                    radius: 18
                }
            }
            Rectangle {
                objectName: "locatingChip"
                visible: vm.locating
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: 10
                width: chipRow.implicitWidth + 20
                height: 32
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.92)

                Row {
                    id: chipRow

                    anchors.centerIn: parent
                    spacing: 8

                    BusyIndicator {
                        anchors.verticalCenter: parent.verticalCenter
                        running: vm.locating
                        width: 16
                        height: 16
                        padding: 0
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: S.t("Finding your location…", "در حال یافتن موقعیت شما…")
                        textFormat: Text.PlainText
                        font: Theme.ts(13, 500)
                        color: "#222222"
                    }
                }
            }
            Column {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 10
                anchors.bottomMargin: 28
                spacing: 8

                MapButton {
                    objectName: "zoomIn"
                    icon: "add"
                    onPressed: pickerMap.map.zoomBy(1)
                }
                MapButton {
                    objectName: "zoomOut"
                    icon: "remove"
                    onPressed: pickerMap.map.zoomBy(-1)
                }
                MapButton {
                    objectName: "location-me"
                    icon: "my_location"
                    onPressed: vm.myLocation()
                }
            }
        }
        Text {
            objectName: "locationHint"
            width: parent.width
            text: vm.hint
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.ts(13)
            color: Theme.tokens.textSecondary
        }
        Rectangle {
            id: sendButton

            objectName: "send-location"
            width: parent.width
            height: 50
            radius: 16
            enabled: vm.canSend
            color: enabled ? Theme.tokens.accent : Theme.tokens.fill
            Accessible.role: Accessible.Button
            Accessible.name: sendLabel.text

            Row {
                anchors.centerIn: parent
                spacing: 8

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: sheet.pickMode ? "check" : "send"
                    size: 20
                    color: sendButton.enabled ? "#FFFFFF" : Theme.tokens.textSecondary
                }
                Text {
                    id: sendLabel

                    anchors.verticalCenter: parent.verticalCenter
                    text: sheet.pickMode ? S.t("Choose this place", "انتخاب این مکان")
                                         : S.t("Send this location", "ارسال این موقعیت")
                    textFormat: Text.PlainText
                    font: Theme.ts(15, 600)
                    color: sendButton.enabled ? "#FFFFFF" : Theme.tokens.textSecondary
                }
            }
            TapHandler {
                onTapped: vm.send()
            }
        }
    }
}
