pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit

// The author sheet of the in-chat search: "Anyone", then one row per member (a 32-pixel
// avatar and the name). A tap closes the sheet with that member ({userId, name}), or with an
// empty object for "Anyone". The list is as tall as its rows, within the sheet's limit.
Item {
    id: sheet

    /// The members: {userId, name, avatar}.
    property var members: []
    readonly property int rowHeight: 52

    objectName: "authorSheet"
    implicitHeight: Math.min((list.count + 1) * rowHeight + 8,
                             (sheet.Window.height > 0 ? sheet.Window.height : 640) * 0.9 - 22)

    AuthorRow {
        id: anyone

        objectName: "authorAnyone"
        width: parent.width
        height: sheet.rowHeight
        anyone: true
        onChosen: Nav.close(sheet, {})
    }
    ListView {
        id: list

        anchors.top: anyone.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        bottomMargin: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: sheet.members

        delegate: AuthorRow {
            id: member

            required property var modelData

            objectName: "authorRow"
            width: ListView.view.width
            height: sheet.rowHeight
            name: member.modelData.name
            avatar: member.modelData.avatar
            onChosen: Nav.close(sheet, { userId: member.modelData.userId, name: member.modelData.name })
        }
    }
}
