import QtQuick

// Where the home screen shows the in-call bar of a running room call (InCallBar of the calls,
// made from its file as the chats list makes the calls list); no height without a call.
Loader {
    objectName: "inCallStrip"
    source: "qrc:/Quorel/Features/Calls/InCallBar.qml"
}
