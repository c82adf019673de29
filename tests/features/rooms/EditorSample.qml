import QtQuick
import Quorel.Ui
import Quorel.Features.Rooms

Rectangle {
    width: 420
    height: 680
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    FolderEditorPage {
        anchors.fill: parent
        folderId: "f1"
    }
}
