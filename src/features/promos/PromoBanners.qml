pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Ui.Kit
import Quorel.Features.Promos

// The banner strip at the top of the home screen: the server's banners without those closed
// in this run; a closed banner slides away.
Item {
    id: strip

    property PromosView view: PromosView {
        onNavigate: path => Nav.appGo(path)
    }

    width: parent ? parent.width : 360
    implicitHeight: column.implicitHeight
    height: implicitHeight
    clip: true

    Behavior on height {
        NumberAnimation {
            duration: 250
            easing.type: Easing.OutCubic
        }
    }

    Column {
        id: column

        width: strip.width

        Repeater {
            model: strip.view.banners

            PromoBanner {
                required property var modelData

                promo: modelData
                width: column.width
                onTapped: strip.view.openLink(modelData.id)
                onClosed: strip.view.dismiss(modelData.id)
            }
        }
    }
}
