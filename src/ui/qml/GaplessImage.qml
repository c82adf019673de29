import QtQuick

// An image that keeps its old picture on screen until a new source has a frame, so a list
// that rebinds its rows never flashes empty. `ready` is true while a picture is shown;
// `failed` when the current source could not be loaded (nothing is shown then).
//
//   GaplessImage { anchors.fill: parent; source: Pictures.sizedNetImage(url, width); fillMode: Image.PreserveAspectCrop }
Item {
    id: root

    property url source
    property int fillMode: Image.Stretch
    property bool smooth: true
    // False: the pictures are not drawn here (a shader draws `front` instead).
    property bool shown: true
    readonly property bool ready: front !== null && front.status === Image.Ready
    readonly property bool failed: error
    property bool error: false
    property Image front: null

    function load() {
        error = false;
        if (String(root.source) === "") {
            first.source = "";
            second.source = "";
            front = null;
            return;
        }
        const back = front === first ? second : first;
        back.source = root.source;
        settle(back);
    }

    function settle(image: Image) {
        if (image === front || image.source !== root.source)
            return;
        if (image.status === Image.Ready) {
            const old = front;
            front = image;
            if (old)
                old.source = "";
        } else if (image.status === Image.Error) {
            error = true;
            if (front)
                front.source = "";
            front = null;
        }
    }

    onSourceChanged: load()
    Component.onCompleted: load()

    Image {
        id: first

        anchors.fill: parent
        visible: root.shown && root.front === first
        asynchronous: true
        fillMode: root.fillMode
        smooth: root.smooth
        onStatusChanged: root.settle(first)
    }

    Image {
        id: second

        anchors.fill: parent
        visible: root.shown && root.front === second
        asynchronous: true
        fillMode: root.fillMode
        smooth: root.smooth
        onStatusChanged: root.settle(second)
    }
}
