import QtQuick
import Quorel.Ui

// A marked stand-in for the reviews sheet of a business or a bot, which the business pages
// bring: the title it was opened with and "coming soon", so nobody takes it for the real one.
Item {
    id: sheet

    property string title

    objectName: "reviewsStandIn"
    width: parent ? parent.width : 480
    implicitHeight: column.implicitHeight + 48

    Column {
        id: column

        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 8

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "construction"
            variant: "round"
            size: 40
            color: Theme.tokens.textHint
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: sheet.title
            font: Theme.ts(17, 700)
            color: Theme.tokens.textHeading
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: S.t("Reviews · coming soon: this part is not ready yet",
                      "نظرها · به‌زودی: این بخش هنوز آماده نیست")
            font: Theme.ts(12.5)
            color: Theme.tokens.textSecondary
        }
    }
}
