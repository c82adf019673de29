import QtQuick
import Quorel.Ui

// The folder editor's delete icon, in the danger colour.
Icon {
    name: "delete"
    size: 22
    color: Theme.tokens.danger
}
