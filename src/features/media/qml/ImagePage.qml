import QtQuick
import Quorel.Ui
import Quorel.Features.Media

// A picture of the viewer: zoomed and panned within the page (scale 1 draws one picture pixel
// per logical pixel), the blurred preview with a spinner while it loads, a broken-picture icon
// when it cannot, and the zoom bar at the bottom.
//
//   ImagePage { url: address; attachment: a }
Item {
    id: page

    property string url
    property var attachment: ({})
    /// The fitted scale, known once the picture is laid out.
    property real base: 0
    /// The scale drawn; 0 until the picture is there.
    property real zoom: 0
    /// "fit", "cover", "actual" or "free": where the double click's cycle stands.
    property string scaleState: "fit"
    readonly property size pictureSize: Qt.size(picture.implicitWidth, picture.implicitHeight)
    readonly property size pageSize: Qt.size(width, height)
    readonly property bool loaded: picture.status === Image.Ready && picture.implicitWidth > 0
    readonly property bool zoomed: zoom > base * 1.001

    objectName: "imagePage"
    clip: true

    /// Sets the scale, keeping the point (`cx`, `cy`) of the page where it is.
    function setZoom(scale, cx, cy) {
        if (!loaded || scale <= 0)
            return;
        const px = (flick.contentX + cx - picture.x) / zoom;
        const py = (flick.contentY + cy - picture.y) / zoom;
        zoom = scale;
        flick.contentX = px * zoom + picture.x - cx;
        flick.contentY = py * zoom + picture.y - cy;
        flick.returnToBounds();
    }
    function gestureZoom(scale, cx, cy) {
        scaleState = "free";
        setZoom(Math.max(base, Math.min(scale, Media.gestureMaximum(pictureSize, pageSize))), cx, cy);
    }
    function zoomBy(factor) {
        const next = Media.zoomBy(zoom, base, factor);
        if (next > 0) {
            scaleState = "free";
            setZoom(next, width / 2, height / 2);
        }
    }
    function fit() {
        scaleState = "fit";
        if (base > 0)
            setZoom(base, width / 2, height / 2);
        flick.contentX = 0;
        flick.contentY = 0;
    }
    function actualSize() {
        scaleState = "actual";
        setZoom(1.0, width / 2, height / 2);
    }
    function cycle(cx, cy) {
        const next = Media.nextScaleState(scaleState);
        if (next === "cover") {
            scaleState = next;
            setZoom(Media.coverScale(pictureSize, pageSize), cx, cy);
        } else if (next === "actual") {
            actualSize();
        } else {
            fit();
        }
    }
    function layOut() {
        if (!loaded || width <= 0 || height <= 0)
            return;
        const fitted = Media.fitScale(pictureSize, pageSize);
        if (base <= 0 || scaleState === "fit") {
            base = fitted;
            zoom = fitted;
        }
    }

    onLoadedChanged: layOut()
    onWidthChanged: layOut()
    onHeightChanged: layOut()

    Flickable {
        id: flick

        anchors.fill: parent
        contentWidth: Math.max(width, picture.width)
        contentHeight: Math.max(height, picture.height)
        interactive: page.zoomed
        boundsBehavior: Flickable.StopAtBounds

        Image {
            id: picture

            objectName: "picture"
            x: Math.max(0, (flick.width - width) / 2)
            y: Math.max(0, (flick.height - height) / 2)
            width: implicitWidth * page.zoom
            height: implicitHeight * page.zoom
            visible: page.loaded
            source: page.url !== "" ? Pictures.netImage(page.url) : ""
            asynchronous: true
            cache: false
            smooth: true
        }
    }

    // While it loads: the preview in a box of the picture's shape, and a spinner.
    Item {
        objectName: "picturePlaceholder"
        visible: !page.loaded && picture.status !== Image.Error && page.url !== ""
        anchors.centerIn: parent
        readonly property real ratio: Media.pictureRatio(page.attachment)
        width: Math.min(page.width, page.height * ratio)
        height: width / ratio

        SoftPreview {
            anchors.fill: parent
            preview: (page.attachment ?? {}).preview ?? ""
            fillMode: Image.PreserveAspectFit
        }
        Spinner {
            anchors.centerIn: parent
        }
    }
    Icon {
        objectName: "pictureError"
        visible: picture.status === Image.Error || page.url === ""
        anchors.centerIn: parent
        name: "broken_image"
        size: 40
        color: "#9E9E9E"
    }

    PinchHandler {
        target: null
        property real startZoom: 1

        onActiveChanged: if (active) startZoom = page.zoom
        onActiveScaleChanged: if (active) page.gestureZoom(startZoom * activeScale, centroid.position.x, centroid.position.y)
    }
    WheelHandler {
        acceptedModifiers: Qt.ControlModifier
        onWheel: event => page.gestureZoom(page.zoom * Math.pow(1.0015, event.angleDelta.y),
                                           point.position.x, point.position.y)
    }
    TapHandler {
        onDoubleTapped: eventPoint => page.cycle(eventPoint.position.x, eventPoint.position.y)
    }

    ChromeFade {
        shown: true
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: bar.width
        height: bar.height

        Rectangle {
            id: bar

            objectName: "zoomBar"
            width: zoomRow.width + 8
            height: zoomRow.height
            radius: 24
            color: Qt.rgba(0, 0, 0, 0.54)

            Row {
                id: zoomRow

                x: 4
                LayoutMirroring.enabled: false

                ViewerButton {
                    objectName: "zoomOut"
                    icon: "zoom_out"
                    tooltip: S.t("Zoom out", "کوچک‌نمایی")
                    onPressed: page.zoomBy(1 / 1.5)
                }
                Text {
                    objectName: "zoomPercent"
                    width: 52
                    height: parent.height
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: page.loaded ? Media.percent(page.zoom) : ""
                    textFormat: Text.PlainText
                    font: Theme.ts(12)
                    color: "white"
                }
                ViewerButton {
                    objectName: "zoomIn"
                    icon: "zoom_in"
                    tooltip: S.t("Zoom in", "بزرگ‌نمایی")
                    onPressed: page.zoomBy(1.5)
                }
                ViewerButton {
                    objectName: "zoomFit"
                    icon: "fit_screen"
                    tooltip: S.t("Fit to screen", "اندازه‌ی صفحه")
                    onPressed: page.fit()
                }
                ViewerButton {
                    objectName: "zoomActual"
                    icon: "crop_original"
                    tooltip: S.t("Actual size (100%)", "اندازه‌ی واقعی (۱۰۰٪)")
                    onPressed: page.actualSize()
                }
            }
        }
    }
}
