import QtQuick
import QtQuick.Dialogs

// The file dialog inside OpenFileDialog, loaded apart so that a desktop without the dialogs
// module fails to load it instead of failing the route.
FileDialog {
    id: dialog

    property var filters: []
    property bool single: false
    property string folder
    signal chosen(var files)
    signal dismissed

    fileMode: single ? FileDialog.OpenFile : FileDialog.OpenFiles
    nameFilters: filters
    currentFolder: folder
    onAccepted: {
        const files = [];
        for (let i = 0; i < selectedFiles.length; ++i)
            files.push(String(selectedFiles[i]));
        chosen(files);
    }
    onRejected: dismissed()
}
