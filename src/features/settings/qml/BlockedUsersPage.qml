pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Blocked users": a row per blocked person with Unblock, "You have not blocked anyone" for
// none, and a list that could not be read says so with "Try again".
SettingsScaffold {
    id: page

    readonly property alias model: vm
    /// The room the states below the bar are centred in.
    readonly property real stateHeight: Math.max(200, height - 180)

    objectName: "blockedUsersPage"
    title: S.t("Blocked users", "کاربران مسدودشده")

    BlockedUsersModel {
        id: vm
    }

    Item {
        width: parent.width
        height: page.stateHeight
        visible: !vm.loaded && !vm.failed

        BusyIndicator {
            objectName: "privacyLoading"
            anchors.centerIn: parent
            running: parent.visible
        }
    }
    EmptyState {
        objectName: "blockedFailed"
        width: parent.width
        height: page.stateHeight
        visible: vm.failed
        message: vm.failure
        action: Component {
            KitButton {
                objectName: "blockedRetry"
                text: S.t("Try again", "تلاش دوباره")
                onClicked: vm.reload()
            }
        }
    }
    EmptyState {
        objectName: "blockedEmpty"
        width: parent.width
        height: page.stateHeight
        visible: vm.loaded && vm.people.count === 0
        message: S.t("You have not blocked anyone", "کسی را مسدود نکرده\u200cاید")
    }
    ListSection {
        objectName: "blockedList"
        visible: vm.loaded && vm.people.count > 0

        Repeater {
            model: vm.people

            delegate: PrivacyPersonRow {
                id: row

                required property var userId
                required name
                required avatarUrl
                required username

                objectName: "blocked-" + userId
                handle: true
                avatarSize: 40

                Rectangle {
                    objectName: "unblock-" + row.userId
                    implicitWidth: unblockLabel.implicitWidth + 28
                    implicitHeight: 32
                    radius: 16
                    color: unblockMouse.containsMouse ? Theme.tokens.hover : "transparent"
                    border.width: 1
                    border.color: Theme.tokens.accent
                    Accessible.role: Accessible.Button
                    Accessible.name: unblockLabel.text
                    Accessible.onPressAction: vm.unblock(row.userId)

                    Text {
                        id: unblockLabel

                        anchors.centerIn: parent
                        text: S.t("Unblock", "رفع مسدودی")
                        textFormat: Text.PlainText
                        font: Theme.ts(13, 600)
                        color: Theme.tokens.accent
                    }
                    MouseArea {
                        id: unblockMouse

                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: vm.unblock(row.userId)
                    }
                }
            }
        }
    }
}
