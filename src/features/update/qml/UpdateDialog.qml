import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Update

// The update card: the build and new versions, the notes up to the new version and, by the
// state, the progress with "Cancel" or the status lines, the main button and "Later". It
// follows the state live; closing it does not stop a download.
//
//   UpdateDialog { id: card } ... card.open()
CardDialog {
    id: dialog

    property UpdateModel view: UpdateModel {}

    UpdateHead {
        icon: "system_update"
        title: S.t("Update Quorel", "به‌روزرسانی کورل")
        onCloseClicked: dialog.close()

        Text {
            LayoutMirroring.enabled: false
            width: parent.width
            horizontalAlignment: S.rtl ? Text.AlignRight : Text.AlignLeft
            text: S.digitsOf(dialog.view.buildVersion) + "  →  " + S.digitsOf(dialog.view.version)
            textFormat: Text.PlainText
            font: Theme.ts(13, 700)
            color: Theme.tokens.accent
        }
    }
    ReleaseNotesView {
        visible: dialog.view.notes.length > 0
        model: dialog.view.notes
        maxHeight: Math.max(80, (dialog.parent ? dialog.parent.height : 600) * 0.72 - 260)
    }

    // Downloading: progress, percentage, Cancel.
    Column {
        visible: dialog.view.phase === "downloading"
        width: parent.width
        spacing: 10

        ProgressBar {
            LayoutMirroring.enabled: false
            width: parent.width
            height: 6
            from: 0
            to: 1
            value: Math.max(0, dialog.view.progress)
            indeterminate: dialog.view.progress < 0
            background: Rectangle {
                radius: 4
                color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.15)
            }
            contentItem: Item {
                Rectangle {
                    width: parent.width * Math.max(0, dialog.view.progress)
                    height: parent.height
                    radius: 4
                    color: Theme.tokens.accent
                }
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: S.t("Downloading… ", "در حال دانلود… ") + S.digits(dialog.view.percent) + "٪"
            textFormat: Text.PlainText
            font: Theme.ts(12.5)
            color: Theme.tokens.textSecondary
        }
        Button {
            id: cancelButton

            width: parent.width
            height: 44
            text: S.t("Cancel", "انصراف")
            font: Theme.ts(14, 600)
            onClicked: dialog.view.cancelDownload()
            contentItem: Text {
                text: cancelButton.text
                textFormat: Text.PlainText
                font: cancelButton.font
                color: Theme.tokens.accent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 14
                color: "transparent"
                border.width: 1
                border.color: Theme.tokens.accent
            }
        }
    }

    // Every other phase.
    Column {
        visible: dialog.view.phase !== "downloading"
        width: parent.width
        spacing: 8

        Text {
            visible: dialog.view.failed
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: S.t("The download failed. Try again later.", "دانلود انجام نشد. بعداً دوباره امتحان کنید.")
            textFormat: Text.PlainText
            font: Theme.ts(12.5)
            color: Theme.tokens.danger
        }
        Text {
            visible: dialog.view.phase === "ready"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: S.t("Ready: it installs the next time Quorel starts.", "آماده است: دفعه‌ی بعد که کورل باز شود نصب می‌شود.")
            textFormat: Text.PlainText
            font: Theme.ts(12.5)
            color: Theme.tokens.textSecondary
        }
        KitButton {
            visible: dialog.view.phase !== "ready"
            width: parent.width
            icon.name: ""
            text: dialog.view.web ? S.t("Open the download page", "باز کردن صفحه‌ی دانلود")
                                  : S.t("Download and install", "دانلود و نصب")
            onClicked: dialog.view.mainAction()
        }
        Button {
            id: later

            width: parent.width
            height: 40
            text: S.t("Later", "بعداً")
            font: Theme.ts(14, 600)
            flat: true
            onClicked: dialog.close()
            contentItem: Text {
                text: later.text
                textFormat: Text.PlainText
                font: later.font
                color: Theme.tokens.textSecondary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: null
        }
    }
}
