import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Chat

// A chat-lock page of code steps (set a lock, change its code, remove it): the page bar and a
// pad whose title is the step's. It closes with true once the last step succeeded; its back
// arrow closes it without a result, and nothing is sent after that.
Rectangle {
    id: page

    /// "set", "change" or "remove".
    property string kind
    property real room: 0
    readonly property alias flow: flowModel

    objectName: "pinFlowPage"
    color: Theme.tokens.background

    PinFlowModel {
        id: flowModel

        kind: page.kind
        room: page.room
        onFinished: Nav.close(page, true)
    }

    PageBar {
        id: bar

        width: parent.width
        title: S.t("Chat lock", "قفل گفتگو")
    }
    PinPad {
        anchors.top: bar.bottom
        width: parent.width
        height: parent.height - bar.height
        title: flowModel.stepTitle
        checker: flowModel
    }
}
