import QtQuick
import Quorel.Ui

// A linear progress bar that always runs left to right, in either language: `value` of its
// width over a faint track, or, while the value is not known (below 0), a segment sliding
// across it.
//
//   PdfProgressBar { width: 160; value: model.progress }
Rectangle {
    id: bar

    /// 0..1, or below 0 while not known.
    property real value: -1
    readonly property bool indeterminate: value < 0

    implicitWidth: 160
    implicitHeight: 4
    radius: height / 2
    clip: true
    color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.2)
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.ProgressBar

    Rectangle {
        objectName: "pdfProgressValue"
        visible: !bar.indeterminate
        width: bar.width * Math.max(0, Math.min(1, bar.value))
        height: bar.height
        radius: bar.radius
        color: Theme.tokens.accent
    }
    Rectangle {
        id: runner

        visible: bar.indeterminate
        width: bar.width * 0.4
        height: bar.height
        radius: bar.radius
        color: Theme.tokens.accent

        NumberAnimation on x {
            running: bar.indeterminate && bar.visible
            from: -runner.width
            to: bar.width
            duration: 1200
            loops: Animation.Infinite
            easing.type: Easing.InOutQuad
        }
    }
}
