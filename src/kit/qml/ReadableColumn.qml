import QtQuick
import Quorel.Ui
import Quorel.Kit

// The explore tab's reading column: its pages move within a centred column at most 640 pixels
// wide, and a wheel turn in the margins scrolls the column as if it happened inside it.
//
//   ReadableColumn { anchors.fill: parent; initialPage: feedPage }
Item {
    id: column

    property Component initialPage: null
    readonly property Navigator navigator: columnNavigator

    // Behind the column: takes the margins' wheel turns and hands them to the column.
    MarginWheelRelay {
        anchors.fill: parent
        columnWidth: 640
    }

    Navigator {
        id: columnNavigator

        parentNavigator: Nav.navigator
    }
    NavigatorView {
        id: view

        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(640, parent.width)
        height: parent.height
        navigator: columnNavigator
    }

    Component.onCompleted: {
        if (initialPage)
            Nav.push(view, initialPage);
    }
}
