import QtQuick
import Quorel.Features.Stories

// The story's tap zones and press listener, left to right in every language: every press holds
// the story, every release or cancel lets it go; a quick tap goes back on the left two fifths
// and forward elsewhere; a drag down moves the viewer and may close it.
MouseArea {
    id: press

    required property StoryViewerModel viewer
    property real startY: 0
    property real lastY: 0
    property double lastAt: 0
    property real speed: 0
    property bool dragging: false

    objectName: "storyPress"
    LayoutMirroring.enabled: false

    onPressed: mouse => {
        press.startY = mouse.y;
        press.lastY = mouse.y;
        press.lastAt = Date.now();
        press.speed = 0;
        press.dragging = false;
        press.viewer.press();
    }
    onPositionChanged: mouse => {
        const moved = mouse.y - press.startY;
        if (!press.dragging && Math.abs(moved) < 12)
            return;
        press.dragging = true;
        const now = Date.now();
        if (now > press.lastAt)
            press.speed = (mouse.y - press.lastY) * 1000 / (now - press.lastAt);
        press.lastY = mouse.y;
        press.lastAt = now;
        press.viewer.dragMoved(moved);
    }
    onReleased: mouse => {
        press.viewer.release();
        if (press.dragging)
            press.viewer.dragEnded(press.speed);
        else
            press.viewer.tap(mouse.x, press.width);
        press.dragging = false;
    }
    onCanceled: {
        press.viewer.release();
        if (press.dragging)
            press.viewer.dragEnded(0);
        press.dragging = false;
    }
}
