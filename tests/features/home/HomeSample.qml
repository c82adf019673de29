import QtQuick
import Quorel.Ui
import Quorel.Features.Home
import Quorel.Features.Standby

Rectangle {
    width: 1200
    height: 760
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    property alias home: home

    HomeScreen {
        id: home

        objectName: "home"
        anchors.fill: parent
    }
    StandbyCover {
        objectName: "cover"
    }
}
