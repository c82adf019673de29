import QtQuick
import Quorel.Ui
import Quorel.Features.Rooms

// The trailing "Open" of a bot's row: shown while the bot has a menu app, which a tap opens in
// the mini-app window. Takes no room while the bot has none.
Item {
    id: button

    /// The bot's direct chat.
    property var roomId: 0

    implicitWidth: app.available ? action.width + 8 : 0
    implicitHeight: 32
    visible: app.available

    RoomBotApp {
        id: app

        roomId: button.roomId
    }
    // The search module's small pill button, made by address (that module shows rows of this
    // one).
    Loader {
        id: action

        objectName: "botAppOpen"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        active: app.available
        source: "qrc:/Quorel/Features/Search/SmallAction.qml"
        onLoaded: {
            item.label = Qt.binding(() => S.t("Open", "اجرا"))
            item.pressed.connect(app.open)
        }
    }
}
