pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Media
import Quorel.Features.Settings

// "Profile": the photo (view, change after a preview, remove), the name line, the names and
// email, the personal details, "About me", the résumé row and the contact rows (@ID, mobile).
// Save is on while something differs from what is stored; Enter in a one-line field saves
// under the same condition.
Rectangle {
    id: page

    readonly property alias profile: vm

    objectName: "profilePage"
    implicitWidth: 560
    implicitHeight: 720
    color: Theme.tokens.background

    ProfilePageModel {
        id: vm

        onClosed: Nav.pop(page)
        onPhotoPicked: page.confirmPhoto()
    }

    function photoMenu(at: point) {
        const edit = { label: S.t("Edit", "ویرایش"), icon: "photo_camera", id: "edit" };
        const remove = { label: S.t("Remove photo", "حذف عکس"), icon: "delete", danger: true, id: "remove" };
        const options = vm.hasPhoto ? [edit, remove] : [edit];
        Nav.showActions(page, options, { at: at }).then(id => {
            if (id === "edit")
                vm.editPhoto();
            else if (id === "remove")
                vm.removePhoto();
        });
    }

    function confirmPhoto() {
        Nav.showDialog(page, confirmDialog, { properties: { picture: vm.pendingPhoto } }).then(ok => {
            if (ok === true)
                vm.confirmPhoto();
            else
                vm.cancelPhoto();
        });
    }

    Component {
        id: confirmDialog

        Rectangle {
            id: dialog

            property string picture

            objectName: "avatarConfirm"
            implicitWidth: 320
            implicitHeight: dialogColumn.implicitHeight + 48
            color: Theme.theme.dialogBackground
            radius: Theme.theme.dialogRadius
            border.width: Theme.theme.dialogSide.width
            border.color: Theme.theme.dialogSide.color
            Accessible.role: Accessible.Dialog
            Accessible.name: S.t("New profile photo", "عکس پروفایل جدید")

            Column {
                id: dialogColumn

                x: 24
                y: 24
                width: parent.width - 48
                spacing: 16

                Text {
                    width: parent.width
                    text: S.t("New profile photo", "عکس پروفایل جدید")
                    textFormat: Text.PlainText
                    font: Theme.ts(17, 600)
                    color: Theme.tokens.textHeading
                    horizontalAlignment: Text.AlignLeft
                }
                RoundImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 180
                    height: 180
                    radius: 90
                    source: dialog.picture
                }
                Row {
                    anchors.right: parent.right
                    spacing: 8

                    DialogButton {
                        text: S.t("Cancel", "انصراف")
                        onClicked: Nav.close(dialog, false)
                    }
                    DialogButton {
                        objectName: "avatar-confirm"
                        text: S.t("Set as profile photo", "تنظیم به‌عنوان عکس پروفایل")
                        strong: true
                        onClicked: Nav.close(dialog, true)
                    }
                }
            }
        }
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Profile", "پروفایل")
        actions: [
            BusyIndicator {
                visible: vm.saving
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                width: 18
                height: 18
                running: visible
            },
            HeaderAction {
                objectName: "profile-save"
                visible: !vm.saving && vm.canSave
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                label: S.t("Save", "ذخیره")
                onPressed: vm.save()
            },
            HeaderAction {
                visible: !vm.saving && !vm.canSave
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                label: S.t("Save", "ذخیره")
            }
        ]
    }

    Flickable {
        id: scroller

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: form.y + form.implicitHeight + 110
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: form

            y: 20
            width: Math.min(560, scroller.width)
            x: (scroller.width - width) / 2
            spacing: 0

            Item {
                id: photo

                anchors.horizontalCenter: parent.horizontalCenter
                width: 120
                height: 120

                Shadow {
                    anchors.fill: ring
                    radius: width / 2
                }
                DiagonalGradient {
                    id: ring

                    anchors.fill: parent
                    radius: width / 2
                    colors: Surfaces.accentGradient(Theme.tokens.accent)
                }
                Avatar {
                    objectName: "profile-photo"
                    anchors.centerIn: parent
                    size: 108
                    name: vm.displayName
                    imageUrl: vm.avatarUrl
                    tappable: vm.hasPhoto
                    onTapped: Media.openAvatar(photo, vm.displayName, vm.avatarUrl)
                }
                Rectangle {
                    objectName: "profile-photo-edit"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    LayoutMirroring.enabled: S.rtl
                    width: 36
                    height: 36
                    radius: 18
                    color: Theme.tokens.accent
                    border.width: 2
                    border.color: Theme.tokens.background
                    Accessible.role: Accessible.Button
                    Accessible.name: S.t("Edit", "ویرایش")

                    Icon {
                        anchors.centerIn: parent
                        name: "photo_camera"
                        size: 18
                        color: "white"
                    }
                    MouseArea {
                        id: cameraMouse

                        anchors.fill: parent
                        hoverEnabled: true
                        onPressed: mouse => page.photoMenu(mapToItem(null, mouse.x, mouse.y))
                    }
                    KitToolTip {
                        shown: cameraMouse.containsMouse
                        text: S.t("Edit", "ویرایش")
                    }
                }
            }
            Item {
                width: 1
                height: 14
            }
            Text {
                objectName: "profile-name"
                x: 20
                width: parent.width - 40
                text: vm.displayName
                textFormat: Text.PlainText
                font: Theme.ts(21, 800)
                color: Theme.tokens.textHeading
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                objectName: "profile-contact"
                x: 20
                width: parent.width - 40
                height: Math.max(implicitHeight, 20)
                text: vm.contactLine
                textFormat: Text.PlainText
                font: Theme.ts(14)
                color: Theme.tokens.textSecondary
                horizontalAlignment: Text.AlignHCenter
                LayoutMirroring.enabled: false
            }
            Item {
                width: 1
                height: 20
            }
            ListSection {
                header: S.t("Personal details", "اطلاعات شخصی")

                ProfileField {
                    objectName: "profile-first"
                    label: S.t("First name", "نام")
                    text: vm.first
                    onEdited: t => vm.first = t
                    onSubmitted: vm.submit()
                }
                ProfileField {
                    objectName: "profile-last"
                    label: S.t("Last name", "نام خانوادگی")
                    text: vm.last
                    onEdited: t => vm.last = t
                    onSubmitted: vm.submit()
                }
                ProfileField {
                    objectName: "profile-email"
                    label: S.t("Email", "ایمیل")
                    ltr: true
                    inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    text: vm.email
                    onEdited: t => vm.email = t
                    onSubmitted: vm.submit()
                }
                PersonalRows {
                    model: vm
                }
            }
            ListInfo {
                message: S.t("Your name is shown to the people you talk to.", "نام شما به افرادی که با آن‌ها گفتگو می‌کنید نشان داده می‌شود.")
                         + "\n" + S.t("Email, birth date and gender are optional, and your profile shows them to no one. Your gender appears only on your résumé.",
                                      "ایمیل، تاریخ تولد و جنسیت اختیاری هستند و در پروفایل شما به کسی نشان داده نمی‌شوند. جنسیت فقط در رزومه‌ی شما می‌آید.")
            }
            ListSection {
                header: S.t("About me", "درباره من")

                ProfileField {
                    objectName: "profile-bio"
                    label: S.t("About me", "درباره من")
                    hint: S.t("A few lines about you", "چند خط درباره‌ی خودتان")
                    multiline: true
                    text: vm.bio
                    onEdited: t => vm.bio = t
                }
            }
            ListInfo {
                message: S.t("Anyone who opens your profile sees this.", "هر کس پروفایل شما را باز کند این را می‌بیند.")
            }
            ListSection {
                ListItem {
                    objectName: "profile-resume"
                    title: S.t("Work history", "سوابق کاری")
                    subtitle: S.t("Résumé", "رزومه")
                    icon: "work"
                    chevron: true
                    // The résumé editor comes later: its marked stand-in.
                    onTapped: Nav.push(page, "qrc:/Quorel/Features/Home/Placeholder.qml",
                                       { properties: { screen: "resume", back: true, pushed: true } })
                }
            }
            ListSection {
                header: S.t("Contact info", "اطلاعات تماس")

                ListItem {
                    objectName: "profile-username"
                    title: vm.usernameTitle
                    subtitle: S.t("Username", "نام کاربری")
                    icon: "alternate_email"
                    chevron: true
                    onTapped: Nav.push(page, Qt.resolvedUrl("UsernamePage.qml"))
                }
                ListItem {
                    objectName: "profile-phone"
                    title: vm.phoneTitle
                    subtitle: S.t("Mobile", "موبایل")
                    icon: "phone"
                    trailing: [
                        Icon {
                            name: "lock"
                            size: 18
                            color: Theme.tokens.textSecondary
                        }
                    ]
                }
            }
            ListInfo {
                message: S.t("Your mobile number is how you sign in, so it cannot be changed here. Who sees it is set in Security and privacy.",
                             "شماره موبایل راه ورود شماست و اینجا تغییر نمی‌کند. اینکه چه کسانی آن را ببینند در «امنیت و حریم خصوصی» تنظیم می‌شود.")
            }
        }
    }
}
