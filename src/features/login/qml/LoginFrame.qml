import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Kit

// The frame of every sign-in step: an optional title bar with a back arrow, the step's column
// (at most 624 wide, centred, scrollable) and the version line at the bottom.
Rectangle {
    id: frame

    property string title
    property string versionLine
    default property alias content: column.data
    signal back

    color: Theme.tokens.background

    Rectangle {
        id: bar

        visible: frame.title !== ""
        width: parent.width
        height: visible ? 64 : 0
        color: Theme.tokens.fill

        HeaderIcon {
            id: backButton

            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            icon: S.rtl ? "arrow_forward" : "arrow_back"
            tooltip: S.t("Back", "بازگشت")
            onPressed: frame.back()
        }
        Text {
            anchors.left: backButton.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: frame.title
            textFormat: Text.PlainText
            font: Theme.ts(16, 600)
            color: Theme.tokens.textHeading
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 0.5
            color: Theme.tokens.separator
        }
    }

    Flickable {
        id: scroller

        anchors.top: bar.bottom
        anchors.bottom: version.top
        width: parent.width
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 64)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            width: Math.min(624, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(32, (scroller.height - implicitHeight) / 2)
            spacing: 16
        }
    }

    Text {
        id: version

        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        text: frame.versionLine
        textFormat: Text.PlainText
        font: Theme.ts(12)
        color: Theme.tokens.textSecondary
    }
}
