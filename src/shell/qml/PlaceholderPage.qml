import QtQuick
import Quorel.Features.Home

// A routed page whose screen comes later (a short video, a call): the marked placeholder of
// its screen, with Back.
Placeholder {
    property var args: ({})

    back: true
}
