import QtQuick
import Quorel.Ui

// The blurred placeholder of a picture or video still loading: the attachment's inline
// preview ("data:image/...") drawn soft, filling the box with `fit`; an empty box when the
// attachment has no preview that decodes.
//
//   BlurredPreview { anchors.fill: parent; attachment: item; fit: Image.PreserveAspectFit }
SoftPreview {
    property var attachment: ({})
    property int fit: Image.PreserveAspectCrop

    preview: (attachment ?? {}).preview ?? ""
    fillMode: fit
}
