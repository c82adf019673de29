import QtQuick
import QtQuick.Dialogs

// The file dialog inside OpenFileDialog, loaded apart so that a desktop without the dialogs
// module fails to load it instead of failing the route.
FileDialog {
    id: dialog

    property var filters: []
    signal chosen(var files)
    signal dismissed

    fileMode: FileDialog.OpenFiles
    nameFilters: filters
    onAccepted: chosen(selectedFiles.map(file => String(file)))
    onRejected: dismissed()
}
