import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Active sessions": this device, "End all other sessions" and the other devices, newest first.
// A row opens its details sheet; the sheet's "End session" signs that device out.
SettingsScaffold {
    id: page

    readonly property alias model: vm

    objectName: "sessionsPage"
    title: S.t("Active sessions", "نشست‌های فعال")

    SessionsModel {
        id: vm
    }

    function openDetails(key) {
        const details = vm.detailsOf(key)
        if (!details || !details.key)
            return
        Nav.showSheet(page, Qt.resolvedUrl("SessionDetailsSheet.qml"), {
            maxWidth: 560,
            properties: { details: details }
        }).then(end => {
            if (end === true && vm)
                vm.end(key)
        })
    }

    function askEndOthers() {
        Nav.confirm(page, S.t("Sign out of every other device?", "از همه‌ی دستگاه‌های دیگر خارج شوید؟"), {
            confirmText: S.t("End all other sessions", "پایان همه‌ی نشست‌های دیگر"),
            danger: true
        }).then(yes => {
            if (yes === true && vm)
                vm.endOthers()
        })
    }

    component DeviceTile: IconTile {
        size: 40
    }

    component SessionRow: ListItem {
        id: sessionRow

        property string key
        property string trailingText
        property bool thisDevice: false
        property string tileIcon
        property color tileColor

        minHeight: 56
        leading: Component {
            DeviceTile {
                icon: sessionRow.tileIcon // qmllint disable unqualified
                color: sessionRow.tileColor // qmllint disable unqualified
            }
        }
        trailing: [
            Text {
                text: sessionRow.trailingText
                textFormat: Text.PlainText
                font: Theme.ts(13)
                color: sessionRow.thisDevice ? Theme.tokens.accent : Theme.tokens.textSecondary
            }
        ]
        onTapped: page.openDetails(sessionRow.key) // qmllint disable unqualified
    }

    Item {
        objectName: "sessions-loading"
        visible: !vm.loaded
        width: parent.width
        height: visible ? 96 : 0

        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }

    ListSection {
        objectName: "sessions-this-device"
        visible: vm.hasCurrent
        header: S.t("This device", "این دستگاه")

        SessionRow {
            objectName: "session-current"
            key: vm.current.key ?? ""
            title: vm.current.title ?? ""
            subtitle: vm.current.subtitle ?? ""
            tileIcon: vm.current.icon ?? ""
            tileColor: vm.current.color ?? "transparent"
            trailingText: vm.current.trailing ?? ""
            thisDevice: true
        }
        ListItem {
            objectName: "sessions-end-others"
            visible: vm.others.count > 0
            title: S.t("End all other sessions", "پایان همه‌ی نشست‌های دیگر")
            icon: "back_hand"
            color: Theme.tokens.danger
            minHeight: 48
            disabled: vm.endingOthers
            onTapped: page.askEndOthers()
        }
    }
    ListInfo {
        visible: vm.hasCurrent
        message: vm.others.count > 0 ? S.t("Signs out every device except this one.", "همه‌ی دستگاه‌ها جز این یکی از حساب خارج می‌شوند.")
                                     : S.t("You're signed in only on this device.", "فقط روی همین دستگاه وارد حساب هستید.")
    }
    Item {
        visible: vm.hasCurrent
        width: 1
        height: visible ? 8 : 0
    }

    ListSection {
        objectName: "sessions-others"
        visible: vm.others.count > 0
        header: S.t("Active sessions", "نشست‌های فعال")

        Repeater {
            model: vm.others

            SessionRow {
                required property var model

                objectName: "session-" + model.key
                key: model.key
                title: model.title
                subtitle: model.subtitle
                tileIcon: model.icon
                tileColor: model.color
                trailingText: model.trailing
            }
        }
    }
    ListInfo {
        visible: vm.others.count > 0
        message: S.t("Tap a session for its details or to end it.", "برای جزئیات یا پایان دادن، روی یک نشست بزنید.")
    }
}
