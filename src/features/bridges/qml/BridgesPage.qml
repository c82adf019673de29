pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Bridges

// "Other messengers": one section per network with its linked accounts, the row that links one
// and the bridge bot's row. The page bar's Refresh (and F5) reads every network again.
Rectangle {
    id: page

    readonly property alias model: vm

    objectName: "bridgesPage"
    implicitWidth: 420
    implicitHeight: 640
    color: Theme.tokens.background
    focus: true
    Keys.onPressed: event => {
        if (event.key === Qt.Key_F5) {
            vm.refresh()
            event.accepted = true
        }
    }

    function openConnect(network: string) {
        Nav.push(page, Qt.resolvedUrl("ConnectFlowPage.qml"), { properties: { network: network } })
            .then(() => vm.reloadNetwork(network))
    }

    function manage(network: string, loginId: string) {
        Nav.showActions(page, [
            { label: S.t("Disconnect", "قطع اتصال"), icon: "link_off", id: "logout", danger: true }
        ], {}).then(id => {
            if (id !== "logout")
                return
            Nav.confirm(page, vm.unlinkQuestion(network), { danger: true })
                .then(yes => { if (yes) vm.unlink(network, loginId) })
        })
    }

    BridgesPageModel {
        id: vm
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Other messengers", "پیام‌رسان‌های دیگر")
        actions: [
            KitTextButton {
                objectName: "bridgesRefresh"
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                text: S.t("Refresh", "تازه کردن")
                onClicked: vm.refresh()
            }
        ]
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: !vm.loaded || vm.refreshing
        running: visible
    }
    ListView {
        objectName: "bridgesList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: vm.loaded
        clip: true
        model: vm.rows
        header: Column {
            width: ListView.view.width
            ListInfo {
                width: parent.width
                message: S.t("Connect your accounts on other messengers and read and answer all your conversations here. Each conversation shows where it comes from.",
                             "حساب‌هایتان در پیام‌رسان‌های دیگر را وصل کنید و همه‌ی گفتگوها را همین‌جا بخوانید و جواب دهید. کنار هر گفتگو مشخص است از کدام پیام‌رسان است.")
            }
            ListInfo {
                width: parent.width
                visible: vm.empty
                message: S.t("Connecting other messengers is not available for your account. Ask the admins.",
                             "اتصال پیام‌رسان‌های دیگر برای حساب شما فعال نیست. از مدیران بخواهید.")
            }
        }
        section.property: "sectionTitle"
        section.delegate: Text {
            required property string section
            x: 16
            width: ListView.view.width - 32
            topPadding: 16
            bottomPadding: 6
            text: section
            font: Theme.ts(13, Font.DemiBold)
            color: Theme.tokens.textSecondary
        }
        delegate: ListItem {
            id: row

            required property var model

            width: ListView.view.width
            title: model.title
            subtitle: model.subtitle
            chevron: model.kind === "connect" || model.kind === "bot"
            icon: model.kind === "failure" ? "cloud_off"
                : model.kind === "account" ? (model.state === "connected" ? "check_circle" : "error")
                : model.kind === "bot" && model.subtitle === "" ? "smart_toy" : ""
            color: model.kind === "failure" ? Theme.tokens.danger : "transparent"
            onTapped: {
                if (model.kind === "failure")
                    vm.reloadNetwork(model.network)
                else if (model.kind === "account")
                    page.manage(model.network, model.loginId)
                else if (model.kind === "connect")
                    page.openConnect(model.network)
                else
                    vm.openBridgeBot(model.botId)
            }
        }
    }
}
