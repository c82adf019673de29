import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Shell

// "Your sign-in could not be saved": a strip across the top of the main window while the
// system keyring cannot keep (or give back) the sign-in, with Retry. It takes no height while
// hidden, so the pages below move down only while it shows.
Rectangle {
    id: banner

    objectName: "keyringBanner"
    visible: Shell.signInUnsaved
    implicitHeight: Math.max(48, row.implicitHeight + 12)
    height: visible ? implicitHeight : 0
    color: Theme.tokens.card

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.tokens.separator
    }

    Row {
        id: row

        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 10

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "warning"
            variant: "round"
            size: 20
            color: Theme.tokens.danger
        }
        Text {
            id: message

            objectName: "keyringMessage"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 20 - retry.width - 2 * row.spacing
            text: S.t("Your sign-in could not be saved: the system keyring is locked or missing",
                      "ورود شما ذخیره نشد: جاکلیدی سیستم قفل است یا وجود ندارد")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.ts(13, 500)
            color: Theme.tokens.textHeading
        }
        KitTextButton {
            id: retry

            objectName: "keyringRetry"
            anchors.verticalCenter: parent.verticalCenter
            text: S.t("Retry", "تلاش دوباره")
            enabled: !Shell.retryingSignInSave
            onClicked: Shell.retrySignInSave()
        }
    }
}
