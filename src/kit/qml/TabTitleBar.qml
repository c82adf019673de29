import QtQuick
import Quorel.Ui
import Quorel.Kit

// The large title bar of a main tab; a Back button leads when the bar has a `back` handler (or
// when its owner says so with `hasBack`).
//
//   TabTitleBar { title: S.t("Chats", "گفتگوها") }
//   TabTitleBar { title: ...; hasBack: list.back; onBack: list.leave() }
Rectangle {
    id: bar

    property string title
    property bool hasBack: Nav.hasHandler(bar, "back()")
    signal back

    implicitWidth: 360
    implicitHeight: 56
    color: Theme.tokens.background

    Item {
        id: backButton

        visible: bar.hasBack
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: visible ? 40 : 0
        height: 40
        Accessible.role: Accessible.Button
        Accessible.name: S.t("Back", "بازگشت")
        Accessible.onPressAction: bar.back()

        Rectangle {
            anchors.fill: parent
            radius: 20
            color: Theme.tokens.text
            opacity: mouse.pressed ? 0.12 : (mouse.containsMouse ? 0.06 : 0)
        }
        Icon {
            anchors.centerIn: parent
            name: S.rtl ? "arrow_forward" : "arrow_back"
            variant: "round"
            size: 24
            color: Theme.tokens.text
        }
        MouseArea {
            id: mouse

            objectName: "tab-title-back"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: bar.back()

            KitToolTip {
                shown: mouse.containsMouse
                delay: 600
                text: S.t("Back", "بازگشت")
            }
        }
    }
    Text {
        anchors.left: backButton.visible ? backButton.right : parent.left
        anchors.leftMargin: backButton.visible ? 8 : 18
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        textFormat: Text.PlainText
        font: Theme.ts(26, 800)
        color: Theme.tokens.textHeading
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignLeft
    }
}
