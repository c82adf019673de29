import QtQuick
import QtQuick.Controls
import Quorel.Ui
import Quorel.Text
import Quorel.Kit

// A piece of source code: a header with the language and a copy button, and the code in a
// monospaced font, highlighted, selectable, scrolling sideways instead of wrapping. Always
// left to right. Copy puts the code (without a language line) on the clipboard.
//
//   CodeBlock { width: parent.width; code: "print('hi')"; language: "py"; size: 15 }
Item {
    id: root

    property string code
    property string language
    /// The size of the surrounding text; code is drawn one pixel smaller.
    property real size: 15
    /// Space above and below the frame.
    property real margin: 4

    readonly property var palette: highlighter.palette

    implicitWidth: Math.max(header.implicitWidth, body.implicitWidth + 24)
    implicitHeight: frame.height + 2 * margin

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    CodeHighlighter {
        id: highlighter

        document: body.textDocument
        code: root.code
        language: root.language
        dark: Theme.dark
        fontSize: root.size - 1
    }

    Rectangle {
        id: frame

        y: root.margin
        width: root.width
        height: header.height + scroller.height
        radius: 12
        color: root.palette.background

        Rectangle {
            id: header

            width: parent.width
            height: 36
            radius: 12
            color: root.palette.header
            implicitWidth: label.implicitWidth + copyButton.width + 20

            // Square lower corners: only the frame's top is rounded.
            Rectangle {
                width: parent.width
                height: parent.radius
                anchors.bottom: parent.bottom
                color: parent.color
            }

            Text {
                id: label

                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: highlighter.label
                textFormat: Text.PlainText
                font: Theme.ts(12, 700)
                color: root.palette.comment
            }

            AbstractButton {
                id: copyButton

                objectName: "copyButton"
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                hoverEnabled: true
                Accessible.name: S.t("Copy", "کپی")

                KitToolTip {
                    shown: copyButton.hovered
                    delay: 500
                    text: S.t("Copy", "کپی")
                }
                onClicked: TextActions.copy(root.code, S.t("Copied to clipboard", "کپی شد"))

                background: Rectangle {
                    radius: 8
                    color: root.palette.comment
                    opacity: copyButton.pressed ? 0.2 : copyButton.hovered ? 0.12 : 0
                }
                contentItem: CopyIcon {
                    color: root.palette.comment
                }
            }
        }

        Flickable {
            id: scroller

            anchors.top: header.bottom
            width: parent.width
            height: body.height + 18
            contentWidth: body.width + 24
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            TextEdit {
                id: body

                x: 12
                y: 8
                text: highlighter.displayCode
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.NoWrap
                readOnly: true
                selectByMouse: true
                persistentSelection: false
                font: highlighter.font
                color: root.palette.text
                selectionColor: Qt.rgba(root.palette.number.r, root.palette.number.g,
                                        root.palette.number.b, 0.3)
                selectedTextColor: root.palette.text
                horizontalAlignment: TextEdit.AlignLeft
                tabStopDistance: 4 * monoMetrics.advanceWidth(" ")

                FontMetrics {
                    id: monoMetrics

                    font: highlighter.font
                }
                // A right click offers copy and select all.
                TextMenuArea {
                    anchors.fill: parent
                    field: body
                }
            }

            ScrollBar.horizontal: ScrollBar {
                policy: scroller.contentWidth > scroller.width ? ScrollBar.AsNeeded
                                                               : ScrollBar.AlwaysOff
            }
        }

        // The border goes over the content.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "transparent"
            border.width: 0.5
            border.color: root.palette.border
        }
    }
}
