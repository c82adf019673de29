import QtQuick
import Quorel.Features.Chat

// A message row that tells double clicks (the quick reaction on wide windows) from the raw
// presses and releases, so a single click on the row is never held back.
//
//   DoubleClick { armed: true; onDoubleClicked: react(); MessageRow { ... } }
DoubleClickArea {
    id: area

    default property alias child: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder

        anchors.fill: parent
    }
}
