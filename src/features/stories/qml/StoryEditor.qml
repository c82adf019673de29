pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Quorel.Ui
import Quorel.Kit
import Quorel.Pickers
import Quorel.Features.Stories

// The story editor full screen, on black: the 9:16 stage with the slide's media, photo layers,
// strokes and texts; the close button and the tools column over it; under it the selection
// bar, the filter row, the slide strip and the caption row (idle), the colour and width rows
// (drawing), or nothing (typing). Everything it shows is StoryEditorModel's.
//
// Opened by pushStoryEditor (story_editor_model.h).
FocusScope {
    id: editor

    readonly property alias model: vm
    readonly property real unit: stage.width / 400

    objectName: "storyEditor"
    focus: true

    StoryEditorModel {
        id: vm
    }

    Connections {
        target: vm

        function onCloseRequested() {
            Nav.close(editor);
        }
        function onStickerAsked() {
            Pickers.pickEmoji(editor, undefined).then(emoji => {
                if (emoji)
                    vm.addSticker(emoji);
            });
        }
    }

    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
    Keys.onEscapePressed: vm.close()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Item {
        id: stageArea

        readonly property rect box: vm.stageRect(width, height)

        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: below.top

        Item {
            id: stage

            objectName: "storyStage"
            x: stageArea.box.x
            y: stageArea.box.y
            width: stageArea.box.width
            height: stageArea.box.height
            clip: true
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: RoundMask {
                radius: 22
            }

            // The flattenable area: media, photo layers, strokes and texts.
            Item {
                id: flat

                objectName: "storyFlat"
                anchors.fill: parent

                Rectangle {
                    anchors.fill: parent
                    color: "black"
                }
                StoryPicture {
                    objectName: "storyMedia"
                    anchors.fill: parent
                    visible: vm.kind !== "video"
                    image: vm.picture
                    cover: vm.style.cover
                    filter: vm.style.filter
                    bg: vm.style.bg
                }
                StoryFilter {
                    anchors.fill: parent
                    visible: vm.kind === "video"
                    filter: vm.style.filter

                    VideoOutput {
                        id: output

                        objectName: "storyEditorVideo"
                        readonly property rect box: StoryStyles.videoRect(stage.width, stage.height,
                                                                          vm.videoAspect,
                                                                          vm.style.cover)

                        x: box.x
                        y: box.y
                        width: box.width
                        height: box.height
                        fillMode: VideoOutput.Stretch
                        Component.onCompleted: vm.setVideoOutput(output)
                    }
                }
                TapHandler {
                    onTapped: vm.tapMedia()
                }

                Repeater {
                    model: vm.layers

                    delegate: Item {
                        id: layerItem

                        required property int index
                        required property var picture
                        required property real aspect
                        required property real layerX
                        required property real layerY
                        required property real layerScale
                        required property real layerRotation
                        required property bool selected

                        objectName: "storyLayer"
                        width: 0.55 * stage.width
                        height: width / Math.max(0.01, aspect)
                        x: layerX * stage.width - width / 2
                        y: layerY * stage.height - height / 2
                        scale: layerScale
                        rotation: layerRotation * 180 / Math.PI

                        Rectangle {
                            anchors.fill: parent
                            anchors.topMargin: 4
                            anchors.bottomMargin: -4
                            radius: 10
                            color: Qt.rgba(0, 0, 0, 0.33)
                        }
                        StoryPicture {
                            anchors.fill: parent
                            image: layerItem.picture
                            gradient: false
                            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                            layer.effect: RoundMask {
                                radius: 10
                            }
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 10
                            color: "transparent"
                            border.color: "white"
                            border.width: 2 / Math.max(0.2, layerItem.layerScale)
                            visible: layerItem.selected && !vm.publishing
                        }
                        TapHandler {
                            onTapped: vm.tapLayer(layerItem.index)
                        }
                        DragHandler {
                            id: layerDrag

                            property point last

                            target: null
                            enabled: vm.mode === "idle"
                            onActiveChanged: {
                                if (active) {
                                    last = Qt.point(0, 0);
                                    vm.startLayerGesture(layerItem.index);
                                }
                            }
                            onTranslationChanged: {
                                if (!active)
                                    return;
                                const step = Qt.point(translation.x - last.x, translation.y - last.y);
                                last = translation;
                                vm.transformLayer(layerItem.index, step, 1, 0,
                                                  Qt.size(stage.width, stage.height), 1);
                            }
                        }
                        PinchHandler {
                            id: layerPinch

                            target: null
                            enabled: vm.mode === "idle"
                            onActiveChanged: {
                                if (active)
                                    vm.startLayerGesture(layerItem.index);
                            }
                            onActiveScaleChanged: {
                                if (active)
                                    vm.transformLayer(layerItem.index, Qt.point(0, 0), activeScale,
                                                      rotation * Math.PI / 180,
                                                      Qt.size(stage.width, stage.height), 2);
                            }
                        }
                    }
                }

                StoryStrokes {
                    anchors.fill: parent
                    strokes: vm.strokes
                }
                StoryTexts {
                    objectName: "storyEditorTexts"
                    anchors.fill: parent
                    texts: vm.style.texts
                    selected: vm.publishing ? -1 : vm.selectedText
                    onTapped: index => vm.tapText(index)
                    onStarted: index => vm.startTextGesture(index)
                    onTransformed: (index, delta, scale, rotation, frame) => vm.transformText(
                                       index, delta, scale, rotation, frame)
                }
            }

            // Start buttons and the hint on an empty slide.
            Column {
                anchors.centerIn: parent
                spacing: 10
                visible: vm.mode === "idle" && vm.slideEmpty && !vm.publishing

                StartPill {
                    objectName: "storyStartMedia"
                    icon: "add_photo_alternate"
                    label: S.t("Add photos or videos", "افزودن عکس یا ویدیو")
                    onClicked: vm.addMedia(false)
                }
                StartPill {
                    objectName: "storyStartText"
                    icon: "title"
                    label: S.t("Text card", "کارت متنی")
                    onClicked: vm.startText(-1)
                }
            }
            Text {
                objectName: "storyHint"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.verticalCenter
                anchors.topMargin: 70
                visible: vm.mode === "idle" && vm.slideEmpty
                text: S.t("Tap to change the colour", "برای تغییر رنگ لمس کنید")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font: Theme.ts(13, 400)
            }

            // Drawing.
            MouseArea {
                objectName: "storyDrawSurface"
                anchors.fill: parent
                visible: vm.mode === "draw"
                preventStealing: true
                onPressed: mouse => vm.strokeStart(Qt.point(mouse.x, mouse.y),
                                                   Qt.size(width, height))
                onPositionChanged: mouse => vm.strokeAppend(Qt.point(mouse.x, mouse.y),
                                                            Qt.size(width, height))
            }

            // The text entry overlay.
            Rectangle {
                id: entry

                objectName: "storyTextEntry"
                anchors.fill: parent
                visible: vm.mode === "text"
                color: Qt.rgba(0, 0, 0, 0.54)

                readonly property var look: StoryStyles.textStyle(vm.entryShown, editor.unit)

                onVisibleChanged: {
                    if (visible)
                        field.forceActiveFocus();
                }

                MouseArea {
                    anchors.fill: parent
                }
                Row {
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.margins: 10
                    spacing: 8

                    EditorButton {
                        icon: ["format_bold", "text_format", "code", "border_color"][vm.entry.font]
                        iconColor: "white"
                        tooltip: S.t("Font", "قلم")
                        onClicked: vm.cycleFont()
                    }
                    EditorButton {
                        icon: ["format_align_center", "format_align_right",
                            "format_align_left"][vm.entry.align]
                        iconColor: "white"
                        tooltip: S.t("Alignment", "چینش")
                        onClicked: vm.cycleAlign()
                    }
                    EditorButton {
                        icon: ["font_download", "font_download", "format_color_fill"][vm.entry.bg]
                        iconVariant: vm.entry.bg === 0 ? "outlined" : "filled"
                        iconColor: "white"
                        tooltip: S.t("Text background", "زمینه‌ی متن")
                        onClicked: vm.cycleBox()
                    }
                }
                DoneButton {
                    objectName: "story-text-done"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 10
                    onClicked: vm.endText()
                }
                // Along the start edge: the holder follows the language, the slider does not.
                Item {
                    anchors.left: parent.left
                    anchors.leftMargin: 4
                    anchors.top: parent.top
                    anchors.topMargin: 70
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 90
                    width: 36

                    WhiteSlider {
                        objectName: "storyTextSize"
                        anchors.fill: parent
                        orientation: Qt.Vertical
                        from: 14
                        to: 72
                        inactive: 0.3
                        value: Math.max(14, Math.min(72, vm.entry.size))
                        onMoved: vm.setEntrySize(value)
                    }
                }
                Item {
                    anchors.fill: parent
                    anchors.leftMargin: 44
                    anchors.topMargin: 70
                    anchors.rightMargin: 16
                    anchors.bottomMargin: 60

                    Rectangle {
                        anchors.centerIn: field
                        width: field.width + 24 * editor.unit
                        height: field.height + 12 * editor.unit
                        radius: 10 * editor.unit
                        color: vm.entry.bg === 0 ? "transparent" : vm.entryBox()
                        visible: field.text.length > 0 && vm.entry.bg !== 0
                    }
                    TextEdit {
                        id: field

                        objectName: "story-text-field"
                        anchors.centerIn: parent
                        width: Math.min(parent.width, Math.max(20, implicitWidth))
                        text: vm.entryText
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        color: entry.look.color
                        font: entry.look.font
                        horizontalAlignment: vm.entry.align === 1 ? TextEdit.AlignLeft
                                             : vm.entry.align === 2 ? TextEdit.AlignRight
                                             : TextEdit.AlignHCenter
                        cursorDelegate: Rectangle {
                            width: 2
                            color: "white"
                        }
                        onTextChanged: {
                            if (text !== vm.entryText)
                                vm.entryText = text;
                        }

                        Text {
                            anchors.centerIn: parent
                            visible: field.text.length === 0
                            text: S.t("Type something", "چیزی بنویس")
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.54)
                            font: Theme.ts(vm.entry.size * editor.unit, 800)
                        }
                    }
                }
                ColorRow {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 10
                    colors: vm.palette
                    marked: vm.entry.color
                    onPicked: color => vm.setEntryColor(color)
                }
            }

            // The close button and the tools column.
            EditorButton {
                objectName: "storyClose"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.margins: 10
                visible: vm.mode === "idle"
                enabled: !vm.publishing
                icon: "close"
                iconColor: "white"
                tooltip: S.t("Close", "بستن")
                onClicked: vm.close()
            }
            Column {
                objectName: "storyTools"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 10
                spacing: 8
                visible: vm.mode === "idle"

                Repeater {
                    model: vm.tools

                    delegate: EditorButton {
                        id: toolButton

                        required property string modelData

                        objectName: "storyTool-" + modelData
                        enabled: !vm.publishing
                        iconColor: modelData === "filters" && vm.showFilters ? Theme.tokens.accent
                                                                             : "white"
                        icon: ({
                                   "text": "title",
                                   "sticker": "emoji_emotions",
                                   "draw": "brush",
                                   "photo": "add_photo_alternate",
                                   "background": "palette",
                                   "filters": "auto_fix_high",
                                   "fit": vm.style.cover ? "fit_screen" : "crop_free"
                               })[modelData]
                        tooltip: ({
                                      "text": S.t("Add text", "افزودن متن"),
                                      "sticker": S.t("Sticker", "استیکر"),
                                      "draw": S.t("Draw", "نقاشی"),
                                      "photo": S.t("Add a photo on top", "افزودن عکس روی صفحه"),
                                      "background": S.t("Background", "پس‌زمینه"),
                                      "filters": S.t("Filters", "فیلترها"),
                                      "fit": S.t("Fill or fit", "پر کردن یا جا دادن")
                                  })[modelData]
                        onClicked: vm.tool(modelData)
                    }
                }
            }

            // The draw bar.
            Item {
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 10
                height: 40
                visible: vm.mode === "draw"

                EditorButton {
                    objectName: "storyUndo"
                    anchors.left: parent.left
                    icon: "undo"
                    iconColor: "white"
                    enabled: vm.canUndo
                    tooltip: S.t("Undo", "برگرداندن")
                    onClicked: vm.undoStroke()
                }
                DoneButton {
                    objectName: "story-draw-done"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: vm.endDrawing()
                }
            }

            // Publishing.
            Rectangle {
                objectName: "storyPublishing"
                anchors.fill: parent
                visible: vm.publishing
                color: Qt.rgba(0, 0, 0, 0.54)

                MouseArea {
                    anchors.fill: parent
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 14

                    StorySpinner {
                        anchors.horizontalCenter: parent.horizontalCenter
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: vm.progress
                        textFormat: Text.PlainText
                        color: "white"
                        font: Theme.ts(14, 600)
                    }
                }
            }
        }
    }

    // Under the stage, by mode.
    Column {
        id: below

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // The selection bar.
        Item {
            objectName: "storySelectionBar"
            width: parent.width
            height: 48
            visible: vm.mode === "idle" && vm.selectionKind !== "" && !vm.publishing

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 4
                LayoutMirroring.enabled: false

                Icon {
                    name: "photo_size_select_large"
                    size: 20
                    color: "white"
                }
                WhiteSlider {
                    objectName: "storyScaleSlider"
                    Layout.fillWidth: true
                    from: 0.2
                    to: 5
                    value: vm.selectionScale
                    onMoved: vm.setSelectionScale(value)
                }
                Icon {
                    name: "rotate_right"
                    size: 20
                    color: "white"
                }
                WhiteSlider {
                    objectName: "storyRotationSlider"
                    Layout.fillWidth: true
                    from: -Math.PI
                    to: Math.PI
                    value: vm.selectionRotation
                    onMoved: vm.setSelectionRotation(value)
                }
                BarButton {
                    objectName: "storyEditText"
                    visible: vm.selectionKind === "text"
                    icon: "edit"
                    tooltip: S.t("Edit", "ویرایش")
                    onClicked: vm.editSelection()
                }
                BarButton {
                    objectName: "storyBringToFront"
                    icon: "flip_to_front"
                    tooltip: S.t("Bring to front", "آوردن به جلو")
                    onClicked: vm.bringToFront()
                }
                BarButton {
                    objectName: "story-delete-layer"
                    icon: "delete"
                    color: "#FF6B6B"
                    tooltip: S.t("Delete", "حذف")
                    onClicked: vm.deleteSelection()
                }
            }
        }

        // The filter row.
        ListView {
            objectName: "storyFilters"
            width: parent.width
            height: 44
            visible: vm.mode === "idle" && vm.showFilters && vm.hasUpload
            orientation: ListView.Horizontal
            spacing: 6
            leftMargin: 12
            rightMargin: 12
            clip: true
            model: vm.filters

            delegate: Rectangle {
                id: chip

                required property var modelData
                readonly property bool chosen: vm.style.filter === modelData.key

                y: 6
                height: 32
                width: chipLabel.implicitWidth + 28
                radius: 16
                color: chosen ? "white" : Qt.rgba(1, 1, 1, 0.14)

                Text {
                    id: chipLabel

                    anchors.centerIn: parent
                    text: chip.modelData.label
                    textFormat: Text.PlainText
                    color: chip.chosen ? "black" : "white"
                    font: Theme.ts(13, 600)
                }
                TapHandler {
                    onTapped: vm.setFilter(chip.modelData.key)
                }
            }
        }

        // The slide strip: the thumbnails, scrolling, then the three buttons.
        Item {
            objectName: "storyStrip"
            width: parent.width
            height: 58
            visible: vm.mode === "idle"

            ListView {
                id: strip

                anchors.left: parent.left
                anchors.leftMargin: 12
                width: Math.min(contentWidth + 8, parent.width - 12 - stripButtons.width - 12)
                rightMargin: 8
                height: 58
                orientation: ListView.Horizontal
                spacing: 6
                clip: true
                model: vm.slides

                delegate: Item {
                    id: thumb

                    required property int index
                    required property string kind
                    required property var background
                    required property var thumb
                    required property bool current
                    required property bool sent

                    objectName: "storyThumb"
                    width: 34
                    height: 58

                    Rectangle {
                        id: thumbBox

                        y: 6
                        width: 34
                        height: 50
                        radius: 8
                        clip: true
                        color: Qt.rgba(1, 1, 1, 0.1)

                        DiagonalGradient {
                            anchors.fill: parent
                            visible: thumb.kind === "text"
                            colors: thumb.background
                            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                            layer.effect: RoundMask {
                                radius: 8
                            }
                        }
                        StoryPicture {
                            anchors.fill: parent
                            visible: thumb.kind === "photo"
                            image: thumb.thumb
                            gradient: false
                            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                            layer.effect: RoundMask {
                                radius: 8
                            }
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: thumb.kind !== "photo"
                            name: thumb.kind === "video" ? "videocam" : "title"
                            size: 18
                            color: "white"
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 8
                            color: "transparent"
                            border.color: thumb.current ? "white" : Qt.rgba(1, 1, 1, 0.24)
                            border.width: thumb.current ? 2 : 1
                        }
                        // Its story is up: the next publish leaves it out.
                        Rectangle {
                            objectName: "storySlideSent"
                            visible: thumb.sent
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.margins: 3
                            width: 14
                            height: 14
                            radius: 7
                            color: "#34C759"

                            Icon {
                                anchors.centerIn: parent
                                name: "check"
                                size: 11
                                color: "white"
                            }
                        }
                        TapHandler {
                            enabled: !vm.publishing
                            onTapped: vm.go(thumb.index)
                        }
                    }
                    Rectangle {
                        objectName: "storyRemoveSlide"
                        x: thumbBox.width - 12
                        y: thumbBox.y - 6
                        width: 18
                        height: 18
                        radius: 9
                        color: "#FF453A"
                        visible: thumb.current && vm.slideCount > 1 && !vm.publishing

                        Icon {
                            anchors.centerIn: parent
                            name: "close"
                            size: 12
                            color: "white"
                        }
                        MouseArea {
                            id: removeArea

                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: vm.removeSlide(thumb.index)
                        }
                        KitToolTip {
                            shown: removeArea.containsMouse
                            delay: 600
                            text: S.t("Remove this slide", "حذف این اسلاید")
                        }
                    }
                }
            }
            Row {
                id: stripButtons

                anchors.left: strip.right
                height: 58
                spacing: 6
                leftPadding: 6

                StripButton {
                    objectName: "storyStripMedia"
                    icon: "add_photo_alternate"
                    tooltip: S.t("Add photos or videos", "افزودن عکس یا ویدیو")
                    onClicked: vm.addMedia(false)
                }
                StripButton {
                    objectName: "storyStripCamera"
                    icon: "photo_camera"
                    tooltip: S.t("Camera", "دوربین")
                    onClicked: vm.addMedia(true)
                }
                StripButton {
                    objectName: "storyStripText"
                    icon: "title"
                    tooltip: S.t("Text card", "کارت متنی")
                    onClicked: vm.addTextCard()
                }
            }
        }

        // The caption row, left to right in both languages.
        Item {
            width: parent.width
            height: 64
            visible: vm.mode === "idle"
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Glass {
                id: captionPill

                anchors.left: parent.left
                anchors.right: audienceButton.left
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 12
                anchors.rightMargin: 8
                height: 44
                radius: 22
                shadow: false
                tint: "black"
                tintOpacity: 0.4

                TextInput {
                    id: captionField

                    objectName: "storyCaption"
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    verticalAlignment: TextInput.AlignVCenter
                    color: "white"
                    font: Theme.ts(14.5, 400)
                    clip: true
                    text: vm.caption
                    horizontalAlignment: S.isFa ? TextInput.AlignRight : TextInput.AlignLeft
                    onTextEdited: vm.caption = text

                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: captionField.horizontalAlignment
                        visible: captionField.text.length === 0
                        text: S.t("Add a caption…", "توضیح بنویس…")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font: captionField.font
                    }
                }
            }
            EditorButton {
                id: audienceButton

                objectName: "storyAudience"
                anchors.right: publishButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 44
                radius: 22
                icon: vm.audience === "everyone" ? "public" : "group"
                iconColor: "white"
                tooltip: S.t("Who can see it", "چه کسانی ببینند")
                onClicked: {
                    const at = audienceButton.mapToItem(null, width / 2, 0);
                    Nav.showActions(editor, [
                        { label: S.t("My contacts", "مخاطبان من"), id: "contacts",
                          icon: vm.audience === "contacts" ? "check" : "group" },
                        { label: S.t("Everyone", "همه"), id: "everyone",
                          icon: vm.audience === "everyone" ? "check" : "public" }
                    ], { at: at }).then(id => {
                        if (id)
                            vm.audience = id;
                    });
                }
            }
            Item {
                id: publishButton

                objectName: "story-publish"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                enabled: !vm.publishing
                opacity: enabled ? 1 : 0.5
                Accessible.role: Accessible.Button
                Accessible.name: S.t("Publish", "انتشار")

                DiagonalGradient {
                    anchors.fill: parent
                    colors: Surfaces.accentGradient(Theme.tokens.accent)
                    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                    layer.effect: RoundMask {
                        radius: 24
                    }
                }
                Icon {
                    anchors.centerIn: parent
                    name: "send"
                    size: 22
                    color: "white"
                }
                MouseArea {
                    id: publishArea

                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: vm.publish()
                }
                KitToolTip {
                    shown: publishArea.containsMouse
                    delay: 600
                    text: publishButton.Accessible.name
                }
            }
        }

        // Drawing: the colour row and the width row.
        ColorRow {
            width: parent.width
            visible: vm.mode === "draw"
            colors: vm.palette
            marked: vm.drawColor
            onPicked: color => vm.drawColor = color
        }
        Item {
            width: parent.width
            height: 44
            visible: vm.mode === "draw"

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 10
                LayoutMirroring.enabled: false

                Icon {
                    name: "brush"
                    size: 16
                    color: "white"
                }
                WhiteSlider {
                    objectName: "storyDrawWidth"
                    Layout.fillWidth: true
                    from: 2
                    to: 28
                    value: vm.drawWidth
                    onMoved: vm.drawWidth = value
                }
                Item {
                    implicitWidth: 32
                    implicitHeight: 32

                    Rectangle {
                        anchors.centerIn: parent
                        width: vm.drawWidth + 4
                        height: width
                        radius: width / 2
                        color: vm.drawColor
                        border.color: Qt.rgba(1, 1, 1, 0.54)
                        border.width: 1
                    }
                }
            }
        }
    }

    // The editor's glass buttons: dark glass with a white icon in every theme (the page is black).
    component EditorButton: GlassIconButton {
        iconColor: "white"
        settings: Surfaces.glass(Theme.tokens, 18, "black", 0.4, false)
    }

    component StartPill: Rectangle {
        id: pill

        property string icon
        property string label
        signal clicked

        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        width: pillRow.implicitWidth + 36
        height: 44
        radius: 22
        color: Qt.rgba(0, 0, 0, 0.35)
        enabled: !vm.publishing
        Accessible.role: Accessible.Button
        Accessible.name: label

        Row {
            id: pillRow

            anchors.centerIn: parent
            spacing: 8

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: pill.icon
                size: 22
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: pill.label
                textFormat: Text.PlainText
                color: "white"
                font: Theme.ts(15, 600)
            }
        }
        TapHandler {
            onTapped: pill.clicked()
        }
    }

    component DoneButton: Text {
        id: done

        signal clicked

        text: S.t("Done", "انجام شد")
        textFormat: Text.PlainText
        color: "white"
        font: Theme.ts(16, 800)
        padding: 8
        Accessible.role: Accessible.Button
        Accessible.name: text

        TapHandler {
            onTapped: done.clicked()
        }
    }

    component StripButton: Rectangle {
        id: stripButton

        property string icon
        property string tooltip
        signal clicked

        y: 4
        width: 40
        height: 50
        radius: 8
        color: Qt.rgba(1, 1, 1, 0.12)
        enabled: !vm.publishing
        opacity: enabled ? 1 : 0.5
        Accessible.role: Accessible.Button
        Accessible.name: tooltip

        Icon {
            anchors.centerIn: parent
            name: stripButton.icon
            size: 20
            color: "white"
        }
        MouseArea {
            id: stripArea

            anchors.fill: parent
            hoverEnabled: true
            onClicked: stripButton.clicked()
        }
        KitToolTip {
            shown: stripArea.containsMouse
            delay: 600
            text: stripButton.tooltip
        }
    }

    component BarButton: Item {
        id: barButton

        property string icon
        property string tooltip
        property color color: "white"
        signal clicked

        implicitWidth: 40
        implicitHeight: 40
        Accessible.role: Accessible.Button
        Accessible.name: tooltip

        Icon {
            anchors.centerIn: parent
            name: barButton.icon
            size: 20
            color: barButton.color
        }
        MouseArea {
            id: barArea

            anchors.fill: parent
            hoverEnabled: true
            onClicked: barButton.clicked()
        }
        KitToolTip {
            shown: barArea.containsMouse
            delay: 600
            text: barButton.tooltip
        }
    }

    component ColorRow: ListView {
        id: colorRow

        property var colors: []
        property color marked: "white"
        signal picked(color color)

        height: 40
        orientation: ListView.Horizontal
        spacing: 5
        leftMargin: 12
        rightMargin: 12
        clip: true
        model: colors

        delegate: Rectangle {
            id: disc

            required property color modelData
            readonly property bool chosen: Qt.colorEqual(modelData, colorRow.marked)

            y: 6
            width: 28
            height: 28
            radius: 14
            color: modelData
            border.color: "white"
            border.width: chosen ? 3 : 1

            TapHandler {
                onTapped: colorRow.picked(disc.modelData)
            }
        }
    }

    component WhiteSlider: Slider {
        id: whiteSlider

        property real inactive: 0.24

        LayoutMirroring.enabled: false

        background: Item {
            x: whiteSlider.leftPadding + (whiteSlider.horizontal ? 0 : (whiteSlider.availableWidth
                                                                          - width) / 2)
            y: whiteSlider.topPadding + (whiteSlider.horizontal ? (whiteSlider.availableHeight
                                                                     - height) / 2 : 0)
            width: whiteSlider.horizontal ? whiteSlider.availableWidth : 3
            height: whiteSlider.horizontal ? 3 : whiteSlider.availableHeight

            Rectangle {
                anchors.fill: parent
                radius: 1.5
                color: Qt.rgba(1, 1, 1, whiteSlider.inactive)
            }
            Rectangle {
                x: 0
                y: whiteSlider.horizontal ? 0 : whiteSlider.visualPosition * parent.height
                width: whiteSlider.horizontal ? whiteSlider.visualPosition * parent.width
                                              : parent.width
                height: whiteSlider.horizontal ? parent.height
                                               : (1 - whiteSlider.visualPosition) * parent.height
                radius: 1.5
                color: "white"
            }
        }
        handle: Rectangle {
            x: whiteSlider.leftPadding + (whiteSlider.horizontal
                                          ? whiteSlider.visualPosition * whiteSlider.availableWidth
                                            - width / 2
                                          : (whiteSlider.availableWidth - width) / 2)
            y: whiteSlider.topPadding + (whiteSlider.horizontal
                                         ? (whiteSlider.availableHeight - height) / 2
                                         : whiteSlider.visualPosition * whiteSlider.availableHeight
                                           - height / 2)
            width: 16
            height: 16
            radius: 8
            color: "white"
        }
    }
}
