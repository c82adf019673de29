import QtQuick
import Quorel.Kit

// The save dialog of a finished file, as a dialog route where the desktop has no file
// chooser portal: Qt's file dialog, folders first. Closes with the chosen file's address, false when dismissed, or "" when no
// dialog can be shown here (the caller then saves into the Downloads folder).
Item {
    id: root

    property string fileName
    /// The folder the dialog starts in, as a file address ("" for the dialog's own choice).
    property string folder

    // Answers once the route holds this item (not while it is being built).
    function answer(result) {
        closer.result = result;
        closer.start();
    }

    implicitWidth: 1
    implicitHeight: 1

    Timer {
        id: closer

        property var result

        interval: 0
        onTriggered: Nav.close(root, result)
    }
    Loader {
        id: body

        source: "SaveFileDialogBody.qml"
        onStatusChanged: {
            if (status === Loader.Error)
                root.answer("");
        }
        onLoaded: {
            item.fileName = root.fileName;
            item.folder = root.folder;
            item.open();
            // A dialog that could not be built stays hidden.
            if (!item.visible)
                root.answer("");
            else
                Qt.callLater(() => Widgets.listFoldersFirst(root));
        }
    }
    Connections {
        target: body.item
        ignoreUnknownSignals: true

        function onChosen(file) {
            root.answer(file);
        }
        function onDismissed() {
            root.answer(false);
        }
    }
}
