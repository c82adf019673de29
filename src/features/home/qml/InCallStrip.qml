import QtQuick

// Where the strip of a running call shows (placeholder until calls arrive: no call, no height).
Item {
    implicitHeight: 0
    height: implicitHeight
}
