import QtQuick
import Quorel.Ui
import Quorel.Kit

// The page's top bar: the title centred, actions at the end, an optional view under it, and a
// Back (or Close) button when the page can go back: a `back` handler, `close`, a navigator
// that can pop, or the first page of a detail pane (which it closes).
//
//   PageBar { title: S.t("Privacy", "حریم خصوصی") }
//   PageBar { title: ...; close: true; actions: [ HeaderIcon { icon: "search" } ] }
//   PageBar { title: ...; onBack: Nav.appBack() }
//   PageBar { title: ...; bottomContent: Component { TabStrip {} } }
Rectangle {
    id: bar

    property string title
    property bool close: false
    property alias actions: trailing.data
    /// A view under the bar; the bar grows by its implicit height.
    property Component bottomContent: null
    readonly property bool hasOnBack: Nav.hasHandler(bar, "back()")
    readonly property int button: Nav.pageBarButton(hasOnBack, close, NavScope.canPop, NavScope.inDetailPane)
    signal back

    implicitWidth: 360
    implicitHeight: 64 + bottomView.implicitHeight
    color: Theme.tokens.background

    function goBack() {
        switch (button) {
        case 1: bar.back(); break;
        case 2: Nav.pop(bar); break;
        case 3: Nav.closePane(bar); break;
        }
    }

    Item {
        id: leading

        width: 48
        height: 64
        anchors.left: parent.left
        anchors.leftMargin: 4
        visible: bar.button !== 0

        Rectangle {
            anchors.centerIn: parent
            width: 40
            height: 40
            radius: 20
            color: Theme.tokens.accent
            opacity: backMouse.pressed ? 0.12 : (backMouse.containsMouse ? 0.06 : 0)
        }
        Icon {
            anchors.centerIn: parent
            name: bar.close ? "close" : (S.rtl ? "arrow_forward_ios" : "arrow_back_ios_new")
            variant: "round"
            size: bar.close ? 24 : 20
            // The accent's readable shade: the dark set's accent is too deep on its pages.
            color: Theme.tokens.link
        }
        MouseArea {
            id: backMouse

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: bar.goBack()

            KitToolTip {
                shown: backMouse.containsMouse
                delay: 600
                text: bar.close ? S.t("Close", "بستن") : S.t("Back", "بازگشت")
            }
        }
        Accessible.role: Accessible.Button
        Accessible.name: bar.close ? S.t("Close", "بستن") : S.t("Back", "بازگشت")
    }

    Text {
        x: (parent.width - width) / 2
        width: Math.min(implicitWidth, parent.width - 2 * Math.max(leading.width + 8, trailing.width + 8))
        height: 64
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        text: bar.title
        textFormat: Text.PlainText
        font: Theme.ts(17, 700)
        color: Theme.tokens.textHeading
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    // The actions, centred on the title's line whatever their height.
    Row {
        id: trailing

        anchors.right: parent.right
        anchors.rightMargin: 8
        y: (64 - height) / 2
        spacing: 0
    }

    Loader {
        id: bottomView

        y: 64
        width: parent.width
        height: implicitHeight
        sourceComponent: bar.bottomContent
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 0.5
        color: Theme.tokens.separator
        opacity: 0.6
    }
}
