import QtQuick

// Chrome over a picture or video: its content at full opacity while `shown`, at none otherwise,
// over 200 ms; hidden chrome takes no pointer input.
//
//   ChromeFade { shown: true; ZoomBar {} }
Item {
    id: fade

    property bool shown: true
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    opacity: shown ? 1 : 0
    enabled: shown

    Behavior on opacity {
        NumberAnimation { duration: 200 }
    }

    Item {
        id: holder

        anchors.fill: parent
    }
}
