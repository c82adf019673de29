import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Resolve

// The page of "/resolve/<name>": a spinner while the name is resolved and opened; "@name" and
// "Not found" with Close when the server cannot resolve it.
Rectangle {
    id: screen

    property var args: ({})
    readonly property alias resolve: model

    color: Theme.tokens.background

    ResolveModel {
        id: model

        args: screen.args
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: !model.failed
        running: visible
    }

    Column {
        objectName: "resolveNotFound"
        anchors.centerIn: parent
        width: Math.min(360, parent.width - 48)
        visible: model.failed

        Text {
            width: parent.width
            // A public name reads left to right in either language.
            text: "@" + model.name
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            LayoutMirroring.enabled: false
            elide: Text.ElideRight
            font: Theme.ts(18, 600)
            color: Theme.tokens.textHeading
        }
        Item {
            width: 1
            height: 8
        }
        Text {
            width: parent.width
            text: S.t("Not found", "پیدا نشد")
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font: Theme.ts(14)
            color: Theme.tokens.textHint
        }
        Item {
            width: 1
            height: 20
        }
        KitButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.t("Close", "بستن")
            onClicked: model.close()
        }
    }
}
