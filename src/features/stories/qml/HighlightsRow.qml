pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Features.Stories

// A person's highlights on their profile: one scrolling line of circles in a band 104 px high,
// the owner's "New" at its end. Someone else's row without highlights takes no room.
//
//   HighlightsRow { width: parent.width; userId: person.userId }
Item {
    id: row

    property alias userId: model.userId

    objectName: "highlights-row"
    implicitHeight: model.shown ? 104 : 0
    visible: model.shown

    HighlightsRowModel {
        id: model
    }
    ListView {
        anchors.fill: parent
        leftMargin: 12
        rightMargin: 12
        orientation: ListView.Horizontal
        spacing: 2
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: model.circles

        delegate: HighlightCircle {
            id: circle

            required property string key
            required label
            required cover
            required ring

            objectName: key
            isNew: key === "highlight-new"
            manageable: model.owner && key !== "highlight-new"
            onTapped: model.tap(key)
            onManaged: (hasPoint, at) => {
                if (hasPoint)
                    model.manageAt(key, at)
                else
                    model.manage(key)
            }
        }
    }
}
