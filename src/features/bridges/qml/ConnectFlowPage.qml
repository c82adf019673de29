pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Bridges

// Signing in to one network step by step: its ways of signing in, then each step the bridge
// sends (a form, a QR code or code while it waits, the web sign-in, the confirmation), with the
// error box and "Try again" under it.
Rectangle {
    id: page

    property string network
    readonly property alias model: vm
    readonly property string name: S.networkName(network)

    objectName: "connectFlowPage"
    implicitWidth: 420
    implicitHeight: 640
    color: Theme.tokens.background

    function openCookies() {
        Nav.push(page, Qt.resolvedUrl("CookieLoginPage.qml"), { properties: {
            title: page.name, network: page.network, part: vm.cookiesPart, fields: vm.cookieFields } })
            .then(values => { if (values && Object.keys(values).length) vm.submitCookies(values) })
    }

    ConnectFlowModel {
        id: vm

        network: page.network
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Connect ", "اتصال ") + page.name
    }
    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 48
        clip: true

        Column {
            id: column

            x: 24
            y: 24
            width: parent.width - 48
            spacing: 0

            NetworkBadge {
                anchors.horizontalCenter: parent.horizontalCenter
                network: page.network
                size: 64
            }
            Item { width: 1; height: 20 }
            Text {
                width: parent.width
                visible: vm.instructions !== ""
                text: vm.instructions
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                lineHeight: 1.7
                font: Theme.ts(14.5)
                color: Theme.tokens.text
            }
            Item { width: 1; height: vm.instructions !== "" ? 16 : 0 }
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: vm.busy
                running: visible
            }
            // The flows.
            ListSection {
                width: parent.width
                visible: !vm.busy && vm.view === "" && vm.flows.length > 0
                header: S.t("How to sign in", "روش ورود")
                Repeater {
                    model: vm.flows
                    ListItem {
                        required property var modelData
                        title: modelData.title
                        subtitle: modelData.subtitle
                        chevron: true
                        onTapped: vm.start(modelData.id)
                    }
                }
            }
            // The form.
            Column {
                objectName: "connectForm"
                width: parent.width
                spacing: 12
                visible: !vm.busy && vm.view === "user_input"
                Repeater {
                    model: vm.view === "user_input" ? vm.fields : []
                    Column {
                        id: field

                        required property var modelData
                        required property int index
                        width: parent.width
                        spacing: 4
                        Text {
                            text: field.modelData.label
                            textFormat: Text.PlainText
                            font: Theme.ts(13)
                            color: Theme.tokens.textSecondary
                        }
                        ComboBox {
                            width: parent.width
                            visible: field.modelData.select
                            model: field.modelData.options
                            textRole: "label"
                            valueRole: "value"
                            Component.onCompleted: currentIndex = indexOfValue(field.modelData.value)
                            onActivated: vm.setChoice(field.modelData.id, currentValue)
                        }
                        KitTextField {
                            objectName: "connectField"
                            width: parent.width
                            visible: !field.modelData.select
                            text: field.modelData.value
                            placeholderText: field.modelData.hint
                            horizontalAlignment: TextInput.AlignLeft
                            LayoutMirroring.enabled: false
                            echoMode: field.modelData.password ? TextInput.Password : TextInput.Normal
                            passwordCharacter: "•"
                            inputMethodHints: field.modelData.inputKind === "phone" ? Qt.ImhDialableCharactersOnly
                                : field.modelData.inputKind === "email" ? Qt.ImhEmailCharactersOnly
                                : field.modelData.inputKind === "number" ? Qt.ImhDigitsOnly
                                : field.modelData.inputKind === "url" ? Qt.ImhUrlCharactersOnly
                                : Qt.ImhNone
                            focus: field.index === 0 && !field.modelData.select
                            onTextEdited: vm.setText(field.modelData.id, text)
                            onAccepted: vm.enter(field.modelData.id)
                        }
                        Text {
                            width: parent.width
                            visible: field.modelData.description !== ""
                            text: field.modelData.description
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                            font: Theme.ts(12)
                            color: Theme.tokens.textSecondary
                        }
                    }
                }
                KitButton {
                    width: parent.width
                    text: S.t("Continue", "ادامه")
                    onClicked: vm.send()
                }
            }
            // The display of a waiting step.
            Column {
                objectName: "connectDisplay"
                width: parent.width
                spacing: 18
                visible: !vm.busy && vm.view === "display_and_wait"
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: vm.displayType === "qr"
                    width: 240 + 28
                    height: width
                    radius: 20
                    color: "white"
                    QrCode {
                        anchors.centerIn: parent
                        width: 240
                        height: 240
                        text: vm.displayType === "qr" ? vm.displayData : ""
                    }
                }
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: vm.displayType === "code" || vm.displayType === "emoji"
                    width: code.implicitWidth + 48
                    height: code.implicitHeight + 32
                    radius: 16
                    color: Theme.tokens.surfaceMuted
                    Text {
                        id: code
                        anchors.centerIn: parent
                        text: vm.displayData
                        textFormat: Text.PlainText
                        font.pixelSize: vm.displayType === "emoji" ? 40 : 28
                        font.bold: true
                        font.letterSpacing: 3
                        color: Theme.tokens.text
                        LayoutMirroring.enabled: false
                    }
                    TapHandler {
                        onTapped: {
                            vm.copyDisplay()
                        }
                    }
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 10
                    BusyIndicator { width: 16; height: 16; running: true }
                    Text {
                        text: S.t("Waiting…", "در انتظار…")
                        textFormat: Text.PlainText
                        font: Theme.ts(13.5)
                        color: Theme.tokens.textSecondary
                    }
                }
            }
            // The web sign-in.
            Column {
                width: parent.width
                spacing: 18
                visible: !vm.busy && vm.view === "cookies"
                Text {
                    width: parent.width
                    text: S.t("Sign in to " + page.name + " on its own page; the app takes the sign-in from there.",
                              "روی صفحه‌ی خود " + page.name + " وارد شوید؛ اپ ورود را از همان‌جا برمی‌دارد.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    lineHeight: 1.7
                    font: Theme.ts(14.5)
                    color: Theme.tokens.text
                }
                KitButton {
                    width: parent.width
                    text: S.t("Open the sign-in page", "باز کردن صفحه‌ی ورود")
                    onClicked: page.openCookies()
                }
            }
            // The confirmation.
            Column {
                width: parent.width
                spacing: 16
                visible: !vm.busy && vm.view === "complete"
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: S.t(page.name + " is connected", page.name + " متصل شد")
                    textFormat: Text.PlainText
                    font: Theme.ts(18, Font.Bold)
                    color: Theme.tokens.text
                }
                KitButton {
                    width: parent.width
                    text: S.t("Done", "انجام شد")
                    onClicked: Nav.pop(page)
                }
            }
            Text {
                width: parent.width
                visible: !vm.busy && vm.view === "unsupported"
                text: S.t("This step of signing in is not supported by the app yet.",
                          "این مرحله‌ی ورود هنوز در اپ پشتیبانی نمی‌شود.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.tokens.text
            }
            // The error box.
            Column {
                width: parent.width
                spacing: 12
                topPadding: 16
                visible: vm.error !== ""
                Rectangle {
                    width: parent.width
                    height: errorText.implicitHeight + 24
                    radius: 12
                    color: Qt.alpha(Theme.tokens.danger, 0.1)
                    Text {
                        id: errorText
                        x: 12
                        y: 12
                        width: parent.width - 24
                        text: vm.error
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.ts(13.5)
                        color: Theme.tokens.danger
                    }
                }
                KitTextButton {
                    text: S.t("Try again", "تلاش دوباره")
                    onClicked: vm.retry()
                }
            }
            Text {
                width: parent.width
                visible: page.network === "whatsapp"
                topPadding: 20
                text: S.t("WhatsApp has no official API for personal accounts: this links Quorel like WhatsApp Web. WhatsApp may restrict accounts that use unofficial apps.",
                          "واتساپ برای حساب‌های شخصی API رسمی ندارد و این اتصال مثل واتساپ وب انجام می‌شود. ممکن است واتساپ حساب‌هایی را که با برنامه‌های غیررسمی کار می‌کنند محدود کند.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.6
                font: Theme.ts(12.5)
                color: Theme.tokens.textTertiary
            }
        }
    }
}
