pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Features.Feed
import Quorel.Ui

// Media cells side by side, 4 px apart, clipped to round corners. A row longer than its width
// is dragged with any pointer, and Previous and Next move it a whole cell at a time (250 ms,
// easing out).
//
//   PostMediaRow { width: 500; height: row.height; card: cardModel; cells: cardModel.media
//                  widths: row.widths; end: row.end }
Item {
    id: row

    property PostCardModel card
    property var cells: []
    property var widths: []
    /// How far the row scrolls (0: it does not).
    property real end: 0

    // Scrolls to `offset` from the start edge.
    function go(offset) {
        glide.stop()
        glide.to = LayoutMirroring.enabled ? flick.contentWidth - flick.width - offset : offset
        glide.start()
    }

    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: RoundMask {
        radius: 14
    }
    clip: true

    Flickable {
        id: flick

        objectName: "post-media-row"
        anchors.fill: parent
        contentWidth: strip.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        interactive: row.end > 0
        boundsBehavior: Flickable.StopAtBounds
        // A right-to-left row starts at its right end.
        onContentWidthChanged: if (LayoutMirroring.enabled) contentX = Math.max(0, contentWidth - width)
        // The strip lays its cells in the interface's direction; the offset counts from the
        // start edge.
        readonly property real offset: LayoutMirroring.enabled ? Math.max(0, contentWidth - width - contentX)
                                                               : contentX

        Row {
            id: strip

            height: flick.height
            spacing: 4

            Repeater {
                model: row.widths.length

                delegate: PostMediaCell {
                    id: slot

                    required property int index

                    width: row.widths[slot.index]
                    height: strip.height
                    card: row.card
                    cellData: row.cells[slot.index] ?? {}
                }
            }
        }
        NumberAnimation {
            id: glide

            target: flick
            property: "contentX"
            duration: 250
            easing.type: Easing.OutCubic
        }
    }

    component Arrow: Rectangle {
        id: arrow

        property string icon
        property string tip
        signal pressed

        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.54)
        Accessible.role: Accessible.Button
        Accessible.name: tip

        Icon {
            anchors.centerIn: parent
            name: arrow.icon
            variant: "round"
            size: 20
            color: "white"
        }
        MouseArea {
            id: arrowArea

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: arrow.pressed()
            onContainsMouseChanged: if (containsMouse) arrowAreaTip.active = true
        }
        // The tooltip is made when the pointer first rests here: most buttons never show one.
        Loader {
            id: arrowAreaTip

            active: false
            source: active ? "qrc:/Quorel/Kit/HeaderIconTip.qml" : ""
            onLoaded: {
                item.shown = Qt.binding(() => arrowArea.containsMouse)
                item.text = Qt.binding(() => arrow.tip)
            }
        }
    }

    Arrow {
        objectName: "media-previous"
        visible: row.end > 0 && flick.offset > 1
        anchors.left: parent.left
        anchors.leftMargin: 8
        // Arrows point along the reading direction.
        icon: LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
        tip: S.t("Previous", "قبلی")
        onPressed: row.go(Feed.previousOffset(row.widths, row.width, flick.offset))
    }
    Arrow {
        objectName: "media-next"
        visible: row.end > 0 && flick.offset < row.end - 1
        anchors.right: parent.right
        anchors.rightMargin: 8
        icon: LayoutMirroring.enabled ? "arrow_back" : "arrow_forward"
        tip: S.t("Next", "بعدی")
        onPressed: row.go(Feed.nextOffset(row.widths, row.width, flick.offset))
    }
}
