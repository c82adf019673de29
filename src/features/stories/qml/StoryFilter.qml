import QtQuick
import Quorel.Features.Stories

// The media of a slide seen through the style's colour filter, on the graphics card: for video
// and live pictures (the renderer filters still pictures itself). The content is drawn as it
// is when the filter is "none" or a name without a matrix, and by Qt Quick's software
// renderer, which draws no shader effects.
//
//   StoryFilter { anchors.fill: frame; filter: slide.style.filter; VideoOutput { ... } }
Item {
    id: box

    property string filter: "none"
    default property alias content: holder.data
    readonly property bool filtering: StoryStyles.hasFilter(filter)
                                      && GraphicsInfo.api !== GraphicsInfo.Software

    Item {
        id: holder

        anchors.fill: parent
    }
    ShaderEffectSource {
        id: captured

        anchors.fill: parent
        sourceItem: box.filtering ? holder : null
        hideSource: box.filtering
        visible: false
    }
    ShaderEffect {
        readonly property var source: captured
        readonly property matrix4x4 colorMatrix: StoryStyles.filterMatrix(box.filter)
        readonly property vector4d offset: StoryStyles.filterOffset(box.filter)

        anchors.fill: parent
        visible: box.filtering
        fragmentShader: "qrc:/quorel/shaders/story_filter.frag.qsb"
    }
}
