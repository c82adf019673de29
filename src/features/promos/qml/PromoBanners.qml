pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Promos

// The banner strip at the top of the home screen: the server's banners without those closed
// in this run; a closed banner slides away.
Item {
    id: strip

    property PromosModel view: PromosModel {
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

            // Each banner is made from its file, so nothing of it loads while there is none.
            Loader {
                id: slot

                required property var modelData

                width: column.width
                Component.onCompleted: setSource("PromoBanner.qml", {
                    promo: slot.modelData
                })

                Connections {
                    target: slot.item
                    ignoreUnknownSignals: true

                    function onTapped() {
                        strip.view.openLink(slot.modelData.id);
                    }
                    function onClosed() {
                        strip.view.dismiss(slot.modelData.id);
                    }
                }
            }
        }
    }
}
