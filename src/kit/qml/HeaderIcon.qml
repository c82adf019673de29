import QtQuick
import Quorel.Ui

// An icon button of a header: `icon` in the text colour, or a ready view instead.
//
//   HeaderIcon { icon: "search"; tooltip: S.t("Search", "جستجو"); onPressed: ... }
Item {
    id: button

    property string icon
    property Component iconView: null
    property string tooltip
    signal pressed

    implicitWidth: 40
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    Accessible.onPressAction: button.pressed()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.tokens.text
        opacity: mouse.pressed ? 0.12 : (mouse.containsMouse ? 0.06 : 0)
    }
    Loader {
        anchors.centerIn: parent
        sourceComponent: button.iconView
    }
    Icon {
        visible: !button.iconView
        anchors.centerIn: parent
        name: button.icon
        variant: "round"
        size: 24
        color: Theme.tokens.text
    }
    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.pressed()
        // The tooltip is made when the pointer first rests here: most buttons never show one.
        onContainsMouseChanged: {
            if (mouse.containsMouse)
                tip.active = true
        }

        Loader {
            id: tip

            anchors.fill: parent
            active: false
            source: active ? "HeaderIconTip.qml" : ""
            onLoaded: {
                item.shown = Qt.binding(() => mouse.containsMouse && button.tooltip !== "")
                item.text = Qt.binding(() => button.tooltip)
            }
        }
    }
}
