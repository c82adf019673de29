import QtQuick
import QtQuick.Controls
import Quorel.Ui

// The small busy indicator inside a button while its call runs.
BusyIndicator {
    implicitWidth: 22
    implicitHeight: 22
    running: visible
    palette.dark: Theme.theme.buttonForeground
}
