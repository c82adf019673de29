import QtQuick
import Quorel.Kit

// The open dialog for files to send, as a dialog route: the desktop's own file dialog for
// several files (or one, with `single`). Closes with the chosen files' addresses, false when dismissed, or "" when no
// dialog can be shown here.
Item {
    id: root

    /// Name filters ("Pictures and videos (*.jpg …)"); none for every file.
    property var nameFilters: []
    /// One file only (a picture to pick).
    property bool single: false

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
            item.open();
            // A dialog that could not be built stays hidden.
            if (!item.visible)
                root.answer("");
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
