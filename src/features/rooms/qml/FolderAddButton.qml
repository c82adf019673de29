import QtQuick
import Quorel.Ui

// The folder bar's "add" button: a plus of 18 in a 34-wide tap area.
Item {
    id: add

    signal tapped

    objectName: "folderAdd"
    width: 34
    height: 46
    Accessible.role: Accessible.Button
    Accessible.name: S.t("New folder", "پوشه‌ی تازه")
    Accessible.onPressAction: add.tapped()

    Icon {
        anchors.centerIn: parent
        name: "add"
        size: 18
        color: Theme.tokens.textSecondary
    }
    TapHandler {
        onTapped: add.tapped()
    }
}
