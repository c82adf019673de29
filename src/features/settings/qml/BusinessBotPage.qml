import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// "Reply bot": what a reply bot does, then the connected bot with "Disconnect", or a search of
// the directory's bots whose rows connect one after a confirmation.
SettingsScaffold {
    id: page

    readonly property alias model: vm

    objectName: "businessBotPage"
    title: S.t("Reply bot", "ربات پاسخگو")

    BusinessBotModel {
        id: vm

        onConnectAsked: (key, title, message) => {
            Nav.confirm(page, message, {
                title: title,
                confirmText: S.t("Connect", "اتصال")
            }).then(yes => {
                if (yes === true && vm)
                    vm.connectBot(key)
            })
        }
    }

    Column {
        x: 16
        width: parent.width - 32
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            radius: 36
            color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.14)

            Icon {
                anchors.centerIn: parent
                name: "smart_toy"
                variant: "round"
                size: 38
                color: Theme.tokens.accent
            }
        }
        Text {
            width: parent.width
            text: S.t("Connect a bot to your account: it reads the direct messages people send you and can answer them for you.",
                      "یک ربات را به حسابتان وصل کنید تا پیام‌های خصوصی‌ای که برایتان فرستاده می‌شود را بخواند و از طرف شما پاسخ دهد.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.ts(14)
            color: Theme.tokens.textSecondary
            horizontalAlignment: Text.AlignHCenter
        }
        Item { width: 1; height: 4 }
    }

    Item {
        visible: !vm.loaded
        width: parent.width
        height: visible ? 80 : 0

        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }

    // The connected bot.
    ListSection {
        objectName: "replybot-connected"
        visible: vm.loaded && vm.hasBot
        header: S.t("Connected bot", "ربات وصل‌شده")

        ListItem {
            objectName: "replybot-bot"
            minHeight: 56
            title: vm.bot.name ?? ""
            subtitle: vm.bot.username ?? ""
            leading: Component {
                Avatar {
                    size: 40
                    name: vm.bot.name ?? "" // qmllint disable unqualified
                    imageUrl: vm.bot.avatar ?? "" // qmllint disable unqualified
                }
            }
        }
        ListItem {
            objectName: "replybot-disconnect"
            title: S.t("Disconnect", "قطع اتصال")
            icon: "link_off"
            color: Theme.tokens.danger
            disabled: vm.busy
            onTapped: vm.disconnectBot()
        }
    }
    ListInfo {
        visible: vm.loaded && vm.hasBot
        message: S.t("Replies the bot sends are marked with its name. Groups and channels are not shared with it.",
                     "پاسخ‌هایی که ربات می‌فرستد با نام ربات مشخص می‌شوند. گروه‌ها و کانال‌ها با ربات به اشتراک گذاشته نمی‌شوند.")
    }

    // The search.
    Item {
        visible: vm.loaded && !vm.hasBot
        width: parent.width
        height: visible ? 52 : 0

        PillSearchField {
            objectName: "replybot-search"
            x: 16
            width: parent.width - 32
            hint: S.t("Search bots", "جستجوی ربات‌ها")
            text: vm.query
            onChanged: text => vm.query = text
        }
    }
    ListSection {
        objectName: "replybot-results"
        visible: vm.loaded && !vm.hasBot
        header: S.t("Choose a bot", "انتخاب ربات")

        Repeater {
            model: vm.results

            ListItem {
                id: resultRow

                required property var model

                objectName: "replybot-result-" + model.key
                minHeight: 56
                title: model.title
                subtitle: model.subtitle
                disabled: vm.busy // qmllint disable unqualified
                leading: Component {
                    Avatar {
                        size: 40
                        name: resultRow.model.title // qmllint disable unqualified
                        imageUrl: resultRow.model.avatar // qmllint disable unqualified
                    }
                }
                onTapped: vm.tap(resultRow.model.key) // qmllint disable unqualified
            }
        }
        ListItem {
            objectName: "replybot-nothing"
            visible: vm.results.count === 0
            title: S.t("Nothing found", "چیزی پیدا نشد")
            disabled: true
        }
    }
    ListInfo {
        visible: vm.loaded && !vm.hasBot
        message: S.t("Only bots made with @BotFather can be connected. You can disconnect it at any time.",
                     "فقط ربات‌هایی که با @BotFather ساخته شده‌اند قابل اتصال‌اند. هر زمان می‌توانید اتصال را قطع کنید.")
    }
}
