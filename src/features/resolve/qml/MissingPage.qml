import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Resolve

// The side page of an address that names nothing known yet: a spinner while the server is
// asked; "Not found" with Close, or "Something went wrong" with Retry.
Rectangle {
    id: page

    property string name
    readonly property alias missing: model

    color: Theme.tokens.background

    MissingPageModel {
        id: model

        name: page.name
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: model.busy
        running: visible
    }

    Column {
        anchors.centerIn: parent
        visible: !model.busy
        spacing: 20

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: model.notFound ? S.t("Not found", "پیدا نشد") : S.t("Something went wrong", "مشکلی پیش آمد")
            textFormat: Text.PlainText
            font: Theme.ts(14)
            color: Theme.tokens.textHint
        }
        KitButton {
            objectName: "missingAction"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 200
            text: model.notFound ? S.t("Close", "بستن") : S.t("Retry", "تلاش دوباره")
            onClicked: model.notFound ? model.close() : model.retry()
        }
    }
}
