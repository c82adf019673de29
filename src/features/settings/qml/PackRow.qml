import QtQuick
import Quorel.Kit

// One row of a pack list: the cover, the name and the size (or the subtitle given), 56 high.
ListItem {
    id: packRow

    property string coverUrl
    property string coverMime
    property bool gif: false

    minHeight: 56
    leading: Component {
        PackCover {
            url: packRow.coverUrl // qmllint disable unqualified
            mime: packRow.coverMime // qmllint disable unqualified
            gif: packRow.gif // qmllint disable unqualified
        }
    }
}
