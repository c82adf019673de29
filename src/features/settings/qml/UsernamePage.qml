pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Onboarding
import Quorel.Features.Settings

// "Username": the @ID field with the server's verdict, what the @ID is for, the link it makes
// and Save. A saved name closes the page (a page that is the first of its navigator stays).
SettingsScaffold {
    id: page

    readonly property alias model: vm

    objectName: "usernamePage"
    title: S.t("Username", "نام کاربری")

    UsernamePageModel {
        id: vm

        onSaved: Nav.pop(page)
    }

    Column {
        x: 16
        width: parent.width - 32
        spacing: 12

        UsernameField {
            width: parent.width
            model: vm.field
            onSubmitted: vm.submit()
        }
        Text {
            width: parent.width
            text: S.t("People can find you and write to you by this ID without your number. 5 to 32 English letters, digits and underscores, starting with a letter.",
                      "دیگران می‌توانند بدون داشتن شماره‌تان، با این نام کاربری شما را پیدا کنند و پیام بدهند. ۵ تا ۳۲ حرف انگلیسی، عدد و خط زیر، که با حرف شروع شود.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.ts(13)
            color: Theme.tokens.textSecondary
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            objectName: "username-link"
            width: parent.width
            height: Math.max(implicitHeight, 18)
            // A left-to-right line whatever language its label is in.
            text: vm.linkLine !== "" ? "\u200E" + vm.linkLine : ""
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            font: Theme.ts(13)
            color: Theme.tokens.link
            horizontalAlignment: Text.AlignLeft
            LayoutMirroring.enabled: false
        }
        KitButton {
            objectName: "username-save"
            width: parent.width
            text: S.t("Save", "ذخیره")
            enabled: vm.canSave
            onClicked: vm.save()
        }
    }
}
