import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit

// The kit's fields, bars and small views on one page; the test types into them.
Item {
    id: root

    property var codes: []
    property bool paneClosed: false

    width: 820
    height: 600
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors.fill: parent
        color: Theme.tokens.backgroundAlt
    }
    Column {
        width: 400
        spacing: 12

        TabTitleBar {
            width: parent.width
            title: S.t("Chats", "گفتگوها")
            onBack: {}
        }
        Row {
            spacing: 8
            HeaderIcon { objectName: "searchIcon"; icon: "search"; tooltip: S.t("Search", "جستجو"); onPressed: {} }
            HeaderIcon {
                iconView: Component { ComposeIcon {} }
                onPressed: {}
            }
            HeaderAction { label: S.t("Save", "ذخیره"); icon: "check"; onPressed: {} }
            HeaderAction { objectName: "busyAction"; label: S.t("Send", "ارسال"); busy: true; onPressed: {} }
            UnreadBadge { objectName: "noBadge"; count: 0 }
            UnreadBadge { count: 7; muted: true }
        }
        SearchBox { width: parent.width }
        PillSearchField { width: parent.width }
        LabeledField {
            width: parent.width
            label: S.t("Display name", "نام نمایشی")

            CardField {
                label: S.t("Name", "نام")
                icon: "person"
            }
        }
        CardField {
            id: amount

            objectName: "amount"
            label: S.t("Amount", "مبلغ")
            icon: "payments"
            ltr: true
            prefix: "$"
        }
        ThousandsFormatter { field: amount.lineField }
        CodeField {
            objectName: "code"
            width: parent.width
            length: 6
            onComplete: code => root.codes = root.codes.concat([code])
        }
        HandleLine {
            objectName: "handle"
            width: parent.width
            handle: "  sara.k "
            font: Theme.ts(13)
            color: Theme.tokens.textSecondary
        }
        HandleLine {
            objectName: "blankHandle"
            handle: "   "
        }
    }
    PaneNavigator {
        objectName: "pane"
        x: 420
        width: 400
        height: 300
        onClosed: root.paneClosed = true
        initialPage: Component {
            Item {
                PageBar {
                    objectName: "paneBar"
                    width: parent.width
                    title: S.t("Details", "جزئیات")
                    actions: [
                        HeaderIcon { objectName: "paneBarAction"; icon: "search"; tooltip: S.t("Search", "جستجو") },
                        Row {
                            objectName: "paneBarRow"
                            HeaderIcon { icon: "refresh"; tooltip: S.t("Refresh", "تازه‌سازی") }
                            HeaderIcon { icon: "more_vert"; tooltip: S.t("More", "بیشتر") }
                        }
                    ]
                }
                EmptyState {
                    anchors.fill: parent
                    anchors.topMargin: 64
                    icon: "forum"
                    message: S.t("No messages yet", "هنوز پیامی نیست")
                    action: Component { KitButton { objectName: "startButton"; text: S.t("Start", "شروع") } }
                }
            }
        }
    }
}
