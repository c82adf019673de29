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
        id: list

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
                visible: vm.empty // qmllint disable unqualified
                message: S.t("Connecting other messengers is not available for your account. Ask the admins.",
                             "اتصال پیام‌رسان‌های دیگر برای حساب شما فعال نیست. از مدیران بخواهید.")
            }
        }
        section.property: "sectionTitle"
        section.criteria: ViewSection.FullString
        // The network's name over its rows, as the kit's sections caption their cards.
        section.delegate: Item {
            id: caption

            required property string section

            width: list.width // qmllint disable unqualified
            height: header.implicitHeight + 10

            ListHeader {
                id: header

                objectName: "bridgesSection"
                x: 14
                y: 10
                width: parent.width - 28
                title: caption.section
            }
        }
        delegate: ListItem {
            id: row

            required property var model

            objectName: "bridgesRow"
            x: 14
            width: list.width - 28 // qmllint disable unqualified
            title: model.title
            subtitle: model.subtitle
            chevron: model.kind === "connect" || model.kind === "bot"
            // The network's badge begins a row; the failure row has the cloud-off sign in the
            // danger colour, a linking network's bot row the robot.
            leading: model.mark === "badge" ? badgeMark : null
            icon: model.mark === "failure" ? "cloud_off" : model.mark === "robot" ? "smart_toy" : ""
            color: model.mark === "failure" ? Theme.tokens.danger : "transparent"
            trailing: [
                Icon {
                    objectName: "bridgesState"
                    visible: row.model.kind === "account"
                    name: row.model.state === "connected" ? "check_circle" : "error_outline"
                    variant: row.model.state === "connected" ? "filled" : "outlined"
                    size: 20
                    color: row.model.state === "connected" ? Theme.tokens.success : Theme.tokens.danger
                }
            ]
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

            Component {
                id: badgeMark

                NetworkBadge {
                    network: row.model.network // qmllint disable unqualified
                    size: 34
                }
            }
        }
    }
}
