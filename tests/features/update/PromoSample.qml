import QtQuick
import Quorel.Ui
import Quorel.Features.Promos

// The promotion banners over a plain page with the popups over it.
Rectangle {
    width: 520
    height: 640
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    PromoBanners {
        objectName: "banners"
        width: parent.width
    }
    PromoPopups {
        objectName: "popups"
        anchors.fill: parent
    }
}
