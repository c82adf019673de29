import QtQuick
import Quorel.Kit

// The open dialog for files to send, as a dialog route where the desktop has no file chooser
// portal: Qt's file dialog for several files (or one, with `single`), starting in `folder`,
// folders first. Closes with the chosen files' addresses, false when dismissed, or "" when no
// dialog can be shown here.
Item {
    id: root

    /// Name filters ("Pictures and videos (*.jpg …)"); none for every file.
    property var nameFilters: []
    /// One file only (a picture to pick).
    property bool single: false
    /// The folder it starts in, as a file address ("" for the dialog's own choice).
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

        source: "OpenFileDialogBody.qml"
        onStatusChanged: {
            if (status === Loader.Error)
                root.answer("");
        }
        onLoaded: {
            item.filters = root.nameFilters;
            item.single = root.single;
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

        function onChosen(files) {
            root.answer(files);
        }
        function onDismissed() {
            root.answer(false);
        }
    }
}
