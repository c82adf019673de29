pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit

// A device's details in a bottom sheet: its tile, title and platform (or "This device"), the
// rows that have a value, and for another device "End session", which closes the sheet with
// true.
//
//   Nav.showSheet(page, Qt.resolvedUrl("SessionDetailsSheet.qml"),
//                 { properties: { details: vm.details(key) } }).then(end => ...)
Item {
    id: sheet

    /// SessionsModel.details(): title, subtitle, icon, color, current, rows.
    property var details: ({})

    objectName: "sessionDetails"
    width: parent ? parent.width : 480
    implicitHeight: Math.min(body.implicitHeight + 24, (Window.height > 0 ? Window.height : 720) * 0.85)

    Flickable {
        anchors.fill: parent
        contentHeight: body.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: body

            y: 8
            width: parent.width

            IconTile {
                anchors.horizontalCenter: parent.horizontalCenter
                icon: sheet.details.icon ?? ""
                color: sheet.details.color ?? "transparent"
                size: 64
            }
            Item { width: 1; height: 12 }
            Text {
                objectName: "session-details-title"
                width: parent.width - 32
                x: 16
                text: sheet.details.title ?? ""
                textFormat: Text.PlainText
                font: Theme.ts(19, 700)
                color: Theme.tokens.textHeading
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 4 }
            Text {
                width: parent.width - 32
                x: 16
                text: sheet.details.subtitle ?? ""
                textFormat: Text.PlainText
                font: Theme.ts(14)
                color: Theme.tokens.textSecondary
                horizontalAlignment: Text.AlignHCenter
            }
            Item { width: 1; height: 18 }
            ListSection {
                visible: (sheet.details.rows ?? []).length > 0

                Repeater {
                    model: sheet.details.rows ?? []

                    ListItem {
                        id: detailRow

                        required property var modelData

                        objectName: "session-detail-" + modelData.key
                        title: modelData.label
                        icon: modelData.icon
                        minHeight: 48
                        trailing: [
                            Text {
                                width: Math.min(implicitWidth, 220)
                                text: detailRow.modelData.value
                                textFormat: Text.PlainText
                                font: Theme.ts(14)
                                color: Theme.tokens.textSecondary
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        ]
                    }
                }
            }
            Item {
                visible: !(sheet.details.current ?? true)
                width: parent.width
                height: visible ? 48 + 16 : 0

                Rectangle {
                    objectName: "session-end"
                    x: 14
                    y: 8
                    width: parent.width - 28
                    height: 48
                    radius: Theme.theme.buttonRadius
                    color: Theme.tokens.danger

                    Text {
                        anchors.centerIn: parent
                        text: S.t("End session", "پایان نشست")
                        textFormat: Text.PlainText
                        font: Theme.theme.buttonFont
                        color: "white"
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: Nav.close(sheet, true)
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: S.t("End session", "پایان نشست")
                    Accessible.onPressAction: Nav.close(sheet, true)
                }
            }
        }
    }
}
