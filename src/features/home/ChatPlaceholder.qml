import QtQuick
import Quorel.Ui

// Stands in for the chat view until the conversation screens arrive.
Placeholder {
    property int roomId: 0
    property int jump: 0

    title: S.t("Chat", "گفتگو")
    detail: S.t("Room ", "اتاق ") + S.digits(roomId)
            + (jump > 0 ? S.t(", message ", "، پیام ") + S.digits(jump) : "")
}
