pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Features.Feed
import Quorel.Text
import Quorel.Ui

// The suggestions of a post's text field, above everything in the window's overlay, next to
// the sigil of the word being completed. A tap on a row completes the word; the field keeps
// the focus.
//
//   TagSuggestModel { id: suggest; field: field }
//   TagSuggestPopup { suggest: suggest; field: field }
Item {
    id: popup

    required property TagSuggestModel suggest
    required property TextEdit field
    /// The height covered at the bottom of the window (an on-screen keyboard).
    property real bottomInset: 0
    readonly property Item overlay: field.Overlay.overlay
    property rect box: Qt.rect(0, 0, 0, 0)

    // The caret's place in the overlay has no change signal: it is read again when the word,
    // its hits, the text or the overlay change, and on each frame the window animates while
    // the popup shows (the field may move under it).
    function place() {
        if (!overlay || suggest.anchor < 0)
            return;
        const at = field.positionToRectangle(Math.min(suggest.anchor, field.length));
        const top = field.mapToItem(overlay, at.x, at.y);
        const next = suggest.placement(Qt.rect(top.x, top.y, at.width, at.height), overlay.width, overlay.height, bottomInset, S.rtl);
        if (next !== box)
            box = next;
    }

    Connections {
        target: popup.suggest
        function onAnchorChanged() { popup.place(); }
        function onOpenChanged() { popup.place(); }
    }
    Connections {
        target: popup.field
        function onTextChanged() { popup.place(); }
        function onWidthChanged() { popup.place(); }
    }
    Connections {
        target: popup.overlay
        function onWidthChanged() { popup.place(); }
        function onHeightChanged() { popup.place(); }
    }
    Connections {
        target: popup.visible ? popup.Window.window : null
        function onAfterAnimating() { popup.place(); }
    }

    parent: overlay
    visible: suggest.open && overlay !== null
    x: box.x
    y: box.y
    width: box.width
    height: box.height
    z: 1000

    Rectangle {
        objectName: "tag-suggest"
        anchors.fill: parent
        radius: 12
        color: Theme.tokens.popup(Theme.tokens.card)
        border.width: Theme.isBlack ? 1 : 0.5
        border.color: Theme.tokens.popupEdge(Theme.tokens.separator)

        ListView {
            id: list

            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            clip: true
            model: popup.suggest
            boundsBehavior: Flickable.StopAtBounds
            currentIndex: popup.suggest.highlighted
            onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
            delegate: Rectangle {
                id: row

                required property int index
                required property bool tag
                required property string name
                required property string title
                required property string subtitle
                required property string picture
                required property bool highlighted

                objectName: "tag-hit-" + index
                width: ListView.view.width
                height: 56
                color: highlighted ? Qt.rgba(Theme.tokens.selection.r, Theme.tokens.selection.g, Theme.tokens.selection.b, 0.5 * Theme.tokens.selection.a) : "transparent"

                Rectangle {
                    id: badge

                    visible: row.tag
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    radius: 18
                    color: Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g, Theme.tokens.accent.b, 0.12)

                    Icon {
                        anchors.centerIn: parent
                        name: "tag"
                        size: 20
                        color: Theme.tokens.accent
                    }
                }
                Avatar {
                    visible: !row.tag
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    size: 36
                    name: row.title !== "" ? row.title : row.name
                    imageUrl: row.picture
                }
                Column {
                    anchors.left: parent.left
                    anchors.leftMargin: 60
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    Text {
                        width: parent.width
                        text: row.tag ? TextFormat.hashtagLabel(row.name) : row.title
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.ts(14.5, Font.DemiBold)
                        color: Theme.tokens.text
                    }
                    Text {
                        width: parent.width
                        // A handle reads left to right in either language.
                        text: row.tag ? row.subtitle : S.ltrIsolate(row.subtitle)
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.ts(12.5)
                        color: Theme.tokens.textSecondary
                    }
                }
                TapHandler {
                    onTapped: popup.suggest.pick(row.index)
                }
            }
        }
    }
}
