import QtQuick
import Quorel.Ui

// A small round icon button of the comments view with its tooltip: a comment's More and Like,
// the reply banner's Cancel.
//
//   CommentIconButton { icon: "more_horiz"; tip: S.t("More", "بیشتر"); onTapped: ... }
Item {
    id: button

    property string icon
    property string variant: "round"
    property string tip
    property real iconSize: 18
    property color color: Theme.tokens.textSecondary

    signal tapped

    implicitWidth: 32
    implicitHeight: 32
    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.onPressAction: button.tapped()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.tokens.hover
        visible: area.containsMouse
    }
    Icon {
        anchors.centerIn: parent
        name: button.icon
        variant: button.variant
        size: button.iconSize
        color: button.color
    }
    MouseArea {
        id: area

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.tapped()
    }
    // Made on the first hover: a list shows many of these buttons.
    Loader {
        active: area.containsMouse
        sourceComponent: KitToolTip {
            shown: area.containsMouse // qmllint disable unqualified
            text: button.tip // qmllint disable unqualified
        }
    }
}
