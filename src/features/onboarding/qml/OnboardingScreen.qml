import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Onboarding

// First-run setup of /setup: username, then name and photo, then the welcome page.
Rectangle {
    id: screen

    readonly property alias setup: model

    color: Theme.tokens.background

    OnboardingModel {
        id: model
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, page.implicitHeight + 64)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: page

            width: Math.min(440, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(32, (scroller.height - implicitHeight) / 2)
            spacing: 16

            // The username page.
            Column {
                objectName: "username"
                width: parent.width
                visible: model.page === OnboardingModel.UsernamePage
                spacing: 16

                Title { text: S.t("Your username", "نام کاربری شما") }
                Explanation {
                    text: S.t("People can find you by your username without having your number. We suggest this one: keep it, or write your own.",
                              "دیگران با نام کاربری شما را پیدا می‌کنند، بدون اینکه شماره‌تان را داشته باشند. این نام را برای شما پیشنهاد کرده‌ایم. می‌توانید همین را نگه دارید یا نام دلخواهتان را بنویسید.")
                }
                LabeledField {
                    width: parent.width
                    label: S.t("Username", "نام کاربری")

                    UsernameField {
                        width: parent.width
                        model: screen.setup.usernameField
                        suggest: true
                        onSubmitted: screen.setup.saveUsername()
                    }
                }
                Text {
                    width: parent.width
                    text: S.t("5–32 letters, digits or _, starting with a letter",
                              "۵ تا ۳۲ حرف انگلیسی، عدد یا _ و شروع با حرف")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.ts(13)
                    color: Theme.tokens.textSecondary
                }
                WaitButton {
                    width: parent.width
                    enabled: model.canSaveUsername
                    busy: model.busy
                    text: S.t("Continue", "ادامه")
                    onClicked: model.saveUsername()
                }
            }

            // The name page.
            Column {
                objectName: "name"
                width: parent.width
                visible: model.page === OnboardingModel.NamePage
                spacing: 16

                Title { text: S.t("Your profile", "مشخصات شما") }
                Explanation {
                    text: S.t("Enter your first and last name. A photo is optional.",
                              "نام و نام خانوادگی خود را وارد کنید. تصویر اختیاری است.")
                }
                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 104
                    height: 104
                    Accessible.role: Accessible.Button
                    Accessible.name: S.t("Add a photo", "افزودن تصویر")
                    Accessible.onPressAction: model.pickPhoto()

                    Avatar {
                        anchors.fill: parent
                        visible: model.avatarUrl !== ""
                        size: 104
                        name: model.displayName
                        seed: model.userId
                        imageUrl: model.avatarUrl
                    }
                    Rectangle {
                        anchors.fill: parent
                        visible: model.avatarUrl === ""
                        radius: width / 2
                        color: Theme.tokens.fill
                        border.color: Theme.tokens.separator

                        Icon {
                            anchors.centerIn: parent
                            name: "add_a_photo"
                            variant: "round"
                            size: 34
                            color: Theme.tokens.link
                        }
                    }
                    BusyIndicator {
                        anchors.centerIn: parent
                        visible: model.uploading
                        running: visible
                        palette.dark: Theme.tokens.accent
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: model.pickPhoto()
                    }
                }
                KitTextButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: S.t("Add a photo", "افزودن تصویر")
                    onClicked: model.pickPhoto()
                }
                LabeledField {
                    width: parent.width
                    label: S.t("First name", "نام")

                    KitTextField {
                        id: firstName

                        objectName: "first-name"
                        width: parent.width
                        TextLimit.maximum: 40
                        focus: visible
                        inputMethodHints: Qt.ImhNoPredictiveText
                        Accessible.name: S.t("First name", "نام")
                        onTextEdited: model.first = text
                        onVisibleChanged: if (visible) forceActiveFocus()
                        onAccepted: lastName.forceActiveFocus()
                    }
                }
                LabeledField {
                    width: parent.width
                    label: S.t("Last name", "نام خانوادگی")

                    KitTextField {
                        id: lastName

                        objectName: "last-name"
                        width: parent.width
                        TextLimit.maximum: 40
                        Accessible.name: S.t("Last name", "نام خانوادگی")
                        onTextEdited: model.last = text
                        onAccepted: model.save()
                    }
                }
                WaitButton {
                    width: parent.width
                    enabled: model.canSaveName
                    busy: model.busy
                    text: S.t("Continue", "ادامه")
                    onClicked: model.save()
                }
                KitTextButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: S.t("Back", "بازگشت")
                    onClicked: model.backToUsername()
                }
            }

            // The welcome page.
            Column {
                width: parent.width
                visible: model.page === OnboardingModel.WelcomePage
                spacing: 16

                Avatar {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 110
                    name: model.displayName
                    seed: model.userId
                    imageUrl: model.avatarUrl
                }
                Title {
                    text: model.welcomeTitle
                    font: Theme.ts(26, 700)
                }
                Explanation {
                    text: S.t("Your account is ready. Chat with friends, create groups and channels, and keep notes in Saved Messages.",
                              "حساب شما آماده است. با دوستانتان گفتگو کنید، گروه و کانال بسازید و یادداشت‌هایتان را در «پیام‌های ذخیره‌شده» نگه دارید.")
                    font: Theme.ts(15)
                    lineHeight: 1.7
                }
                KitButton {
                    width: parent.width
                    text: S.t("Start", "شروع")
                    onClicked: model.start()
                }
            }
        }
    }

    component Title: Text {
        width: parent ? parent.width : 0
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.ts(24, 700)
        color: Theme.tokens.textHeading
    }
    component Explanation: Text {
        width: parent ? parent.width : 0
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        lineHeight: 1.6
        font: Theme.ts(14)
        color: Theme.tokens.textSecondary
    }
    component WaitButton: KitButton {
        id: waitButton

        property bool busy: false

        BusyIndicator {
            anchors.centerIn: parent
            width: 20
            height: 20
            visible: waitButton.busy
            running: visible
            palette.dark: "white"
        }
        contentItem: Text {
            text: waitButton.busy ? "" : waitButton.text
            textFormat: Text.PlainText
            font: waitButton.font
            color: waitButton.enabled ? Theme.theme.buttonForeground : Theme.tokens.disabled
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
