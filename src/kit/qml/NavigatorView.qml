import QtQuick
import Quorel.Ui
import Quorel.Kit

// Shows a navigator: its pages stacked with their transitions and, for the window's root
// navigator, every floating route above them (dialogs, panels, sheets, menus, popups).
Item {
    id: view

    property Navigator navigator
    property var pageFrames: []

    NavScope.navigator: navigator

    Item {
        id: pageLayer

        // Found by name by layers that blur what is behind them.
        objectName: "pageLayer"
        anchors.fill: parent
        clip: true
    }
    Item {
        id: floatLayer

        anchors.fill: parent
    }

    Component { id: pageFrame; PageFrame {} }
    Component { id: dialogFrame; DialogFrame {} }
    Component { id: sheetFrame; SheetFrame {} }
    Component { id: menuFrame; MenuFrame {} }
    Component { id: popupFrame; PopupFrame {} }
    Component { id: overlayFrame; OverlayFrame {} }

    function frameOf(kind) {
        switch (kind) {
        case NavRoute.Page: return pageFrame;
        case NavRoute.Panel:
        case NavRoute.Dialog: return dialogFrame;
        case NavRoute.Sheet: return sheetFrame;
        case NavRoute.Menu: return menuFrame;
        case NavRoute.Overlay: return overlayFrame;
        default: return popupFrame;
        }
    }

    function add(route, animated) {
        const isPage = route.kind === NavRoute.Page;
        // A route pushed while the view was being made arrives twice: as it is added and in
        // the list the view reads once made.
        if (isPage && pageFrames.some(f => f.route === route))
            return;
        const first = isPage && pageFrames.length === 0;
        const frame = frameOf(route.kind).createObject(isPage ? pageLayer : floatLayer, {
            route: route, navigator: navigator, animated: animated && !first
        });
        if (!frame)
            return;
        frame.gone.connect(remove);
        if (isPage) {
            const below = pageFrames.length > 0 ? pageFrames[pageFrames.length - 1] : null;
            frame.below = below;
            if (below)
                below.above = frame;
            pageFrames = pageFrames.concat([frame]);
        }
    }

    function remove(frame) {
        const index = pageFrames.indexOf(frame);
        if (index >= 0) {
            const below = frame.below;
            const above = frame.above;
            if (below)
                below.above = above;
            if (above)
                above.below = below;
            pageFrames = pageFrames.filter(f => f !== frame);
        }
        frame.destroy();
    }

    Connections {
        target: view.navigator
        function onRouteAdded(route) { view.add(route, true) }
    }

    Component.onCompleted: {
        if (!navigator)
            return;
        const routes = navigator.routeList();
        for (let i = 0; i < routes.length; ++i)
            add(routes[i], false);
    }
}
