import QtQuick
import QtQuick.Dialogs

// The file dialog inside SaveFileDialog, loaded apart so that a desktop without the dialogs
// module fails to load it instead of failing the route.
FileDialog {
    id: dialog

    property string fileName
    property string folder
    signal chosen(string file)
    signal dismissed

    fileMode: FileDialog.SaveFile
    currentFolder: folder
    selectedFile: folder !== "" ? folder + "/" + encodeURIComponent(fileName) : ""
    onAccepted: chosen(String(selectedFile))
    onRejected: dismissed()
}
