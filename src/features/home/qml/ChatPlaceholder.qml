import QtQuick

// Stands in for the chat view until the conversation screens arrive.
Placeholder {
    property int roomId: 0
    property int jump: 0

    screen: "chat"
}
