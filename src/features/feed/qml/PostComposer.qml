pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorel.Features.Feed
import Quorel.Features.Places
import Quorel.Kit
import Quorel.Pickers
import Quorel.Ui

// The post composer: the editor (the target, the text with its tag suggestions, the media
// strip, the poll, the place or the quoted post, the four tools and the length ring) and, in
// its place, the target picker, the two crossing in 220 ms. A dialog on a wide window, a page
// on a narrow one (`dialog`); while the picker shows, Escape and Back end picking instead of
// closing.
//
//   Feed.openComposer(item)          // the route this page is built in
FocusScope {
    id: page

    /// The target the composer opens with, as the server writes one; empty for none.
    property var target: ({})
    /// The quoted post, or null.
    property var quote: null
    /// Laid out as a dialog (a wide window).
    property bool dialog: false
    readonly property alias composer: composerModel
    readonly property NavRoute route: NavScope.nearestRoute
    readonly property var place: composerModel.place
    /// 0 the editor, 1 the picker; animated between.
    property real face: composerModel.picking ? 1 : 0
    readonly property real slide: width / 4 * (S.rtl ? -1 : 1)

    objectName: "postComposer"
    implicitWidth: 600
    implicitHeight: dialog ? Math.min(editorColumn.implicitHeight, 820) : 640

    Behavior on face {
        NumberAnimation {
            duration: 220
            easing.type: Easing.OutCubic
        }
    }

    PostComposerModel {
        id: composerModel

        targetInput: page.target || ({})
        quote: page.quote
        onCloseRequested: Nav.close(page)
    }
    Binding {
        target: page.route
        when: page.route !== null
        property: "blocked"
        value: composerModel.picking
    }
    Connections {
        target: page.route
        function onPopRequested() { composerModel.allowClose() }
    }
    Keys.onEscapePressed: event => {
        event.accepted = composerModel.picking
        if (composerModel.picking)
            composerModel.endPicking()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.tokens.card
    }

    // A round indicator of `value` (0 to 1) in `color` over a track, or turning while
    // `indeterminate`.
    component Ring: Canvas {
        id: ring

        property real value: 0
        property real stroke: 2.4
        property color color: Theme.tokens.accent
        property color track: Theme.tokens.separator
        property bool indeterminate: false

        onValueChanged: requestPaint()
        onColorChanged: requestPaint()
        onTrackChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = Math.min(width, height) / 2 - stroke / 2
            ctx.lineWidth = stroke
            ctx.strokeStyle = track
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
            ctx.stroke()
            const part = indeterminate ? 0.25 : Math.max(0, Math.min(1, value))
            if (part <= 0)
                return
            ctx.strokeStyle = color
            ctx.lineCap = "round"
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * part)
            ctx.stroke()
        }
        RotationAnimator on rotation {
            running: ring.indeterminate && ring.visible
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }

    // One of the toolbar's tools: an accent icon with its label as the tooltip, dimmed and inert
    // when off.
    component Tool: Item {
        id: tool

        property string icon
        property string label
        property bool on: true
        signal used

        width: 40
        height: 40
        opacity: on ? 1 : 0.35
        Accessible.role: Accessible.Button
        Accessible.name: label

        Icon {
            anchors.centerIn: parent
            name: tool.icon
            size: 22
            color: Theme.tokens.accent
        }
        HoverHandler {
            id: toolHover
        }
        TapHandler {
            enabled: tool.on
            onTapped: tool.used()
        }
        KitToolTip {
            shown: toolHover.hovered
            text: tool.label
        }
    }

    // A small round close button, white on near-black.
    component CloseDot: Rectangle {
        id: dot

        property string tip
        signal used

        width: 2 * radius
        height: width
        color: Qt.rgba(0.07, 0.07, 0.08, 0.82)

        Icon {
            anchors.centerIn: parent
            name: "close"
            size: dot.radius * 1.2
            color: "white"
        }
        HoverHandler {
            id: dotHover
        }
        TapHandler {
            onTapped: dot.used()
        }
        KitToolTip {
            shown: dotHover.hovered && dot.tip !== ""
            text: dot.tip
        }
    }

    Item {
        id: editor

        objectName: "composer-post"
        width: parent.width
        height: parent.height
        x: -page.face * page.slide
        opacity: 1 - page.face
        visible: opacity > 0
        enabled: !composerModel.picking

        Column {
            id: editorColumn

            width: parent.width

            PageBar {
                id: bar

                width: parent.width
                title: composerModel.title
                actions: [
                    Rectangle {
                        id: publish

                        objectName: "post-publish"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(64, publishLabel.implicitWidth + 28)
                        height: 34
                        radius: height / 2
                        color: Theme.tokens.accent
                        opacity: composerModel.ready || composerModel.posting ? 1 : 0.45
                        Accessible.role: Accessible.Button
                        Accessible.name: publishLabel.text

                        Text {
                            id: publishLabel

                            anchors.centerIn: parent
                            visible: !composerModel.posting
                            text: S.t("Post", "ارسال")
                            textFormat: Text.PlainText
                            font: Theme.ts(14.5, 700)
                            color: "white"
                        }
                        BusyIndicator {
                            anchors.centerIn: parent
                            visible: composerModel.posting
                            running: visible
                            width: 16
                            height: 16
                            palette.dark: "white"
                        }
                        TapHandler {
                            enabled: composerModel.ready
                            onTapped: composerModel.post()
                        }
                    }
                ]
            }
            Flickable {
                id: list

                width: parent.width
                height: Math.max(0, page.height - bar.height - toolbar.height)
                contentHeight: body.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: body

                    width: list.width
                    topPadding: 12
                    bottomPadding: 16
                    spacing: 12

                    PostTargetButton {
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        target: composerModel.target === undefined ? null : composerModel.target
                        tappable: !composerModel.quoting
                        maxNameWidth: Math.max(80, body.width - 160)
                        onTapped: composerModel.choose()
                    }
                    RulesCard {
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        width: body.width - 32
                        visible: composerModel.community
                        rules: composerModel.rules
                    }
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        width: body.width - 32
                        spacing: 12

                        Avatar {
                            size: 40
                            name: composerModel.myName
                            imageUrl: composerModel.myAvatar
                        }
                        Column {
                            id: content

                            width: parent.width - 52
                            spacing: 10

                            Item {
                                width: parent.width
                                height: Math.max(field.contentHeight, 3 * field.font.pixelSize * 1.35) + 8

                                TextEdit {
                                    id: field

                                    objectName: "post-text"
                                    width: parent.width
                                    height: parent.height
                                    topPadding: 8
                                    textFormat: TextEdit.PlainText
                                    wrapMode: TextEdit.Wrap
                                    font: Theme.ts(17)
                                    color: Theme.tokens.text
                                    selectionColor: Theme.tokens.accent
                                    selectByMouse: true
                                    focus: true
                                    // The text's own direction, not the layout's mirroring.
                                    LayoutMirroring.enabled: false
                                    horizontalAlignment: composerModel.textDirection === 1 ? TextEdit.AlignRight
                                                         : composerModel.textDirection === 0 ? TextEdit.AlignLeft
                                                         : (S.rtl ? TextEdit.AlignRight : TextEdit.AlignLeft)
                                    onTextChanged: composerModel.text = text
                                    Component.onCompleted: forceActiveFocus()

                                    Text {
                                        width: parent.width
                                        topPadding: 8
                                        visible: field.text.length === 0 && !field.preeditText
                                        LayoutMirroring.enabled: false
                                        horizontalAlignment: S.rtl ? Text.AlignRight : Text.AlignLeft
                                        text: composerModel.hint
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        font: field.font
                                        color: Theme.tokens.textSecondary
                                    }
                                    TextMenuArea {
                                        anchors.fill: parent
                                        field: field
                                    }
                                }
                            }
                            TagSuggestModel {
                                id: suggest

                                field: field
                            }
                            TagHighlighter {
                                field: field
                                color: Theme.tokens.accent
                            }
                            TagSuggestPopup {
                                suggest: suggest
                                field: field
                            }
                            ListView {
                                id: strip

                                objectName: "post-media-strip"
                                width: parent.width
                                height: 120
                                visible: composerModel.mediaCount > 0
                                orientation: ListView.Horizontal
                                spacing: 8
                                clip: true
                                model: composerModel.media
                                delegate: Rectangle {
                                    id: thumb

                                    required property string key
                                    required property string name
                                    required property bool video
                                    required property string picture
                                    required property real progress
                                    required property bool uploading
                                    required property bool failed

                                    objectName: "thumb-" + key
                                    width: 110
                                    height: 120
                                    radius: 12
                                    color: Theme.tokens.fill
                                    clip: true

                                    Icon {
                                        anchors.centerIn: parent
                                        visible: thumb.video || thumb.picture === ""
                                        name: thumb.video ? "movie" : "image"
                                        size: 34
                                        color: Theme.tokens.textSecondary
                                    }
                                    RoundImage {
                                        anchors.fill: parent
                                        visible: !thumb.video && thumb.picture !== ""
                                        source: visible ? thumb.picture : ""
                                        radius: 12
                                    }
                                    Ring {
                                        anchors.centerIn: parent
                                        width: 34
                                        height: 34
                                        stroke: 3
                                        visible: thumb.uploading
                                        value: thumb.progress
                                        indeterminate: thumb.progress <= 0
                                        color: Theme.tokens.accent
                                        track: Qt.rgba(0, 0, 0, 0.15)
                                    }
                                    Rectangle {
                                        objectName: "thumb-retry"
                                        anchors.centerIn: parent
                                        visible: thumb.failed
                                        width: 40
                                        height: 40
                                        radius: 20
                                        color: Theme.tokens.accent

                                        Icon {
                                            anchors.centerIn: parent
                                            name: "refresh"
                                            size: 22
                                            color: "white"
                                        }
                                        TapHandler {
                                            onTapped: composerModel.retry(thumb.key)
                                        }
                                    }
                                    CloseDot {
                                        radius: 12
                                        anchors.top: parent.top
                                        anchors.topMargin: 6
                                        anchors.right: parent.right
                                        anchors.rightMargin: 6
                                        onUsed: composerModel.remove(thumb.key)
                                    }
                                }
                            }
                            PollEditor {
                                width: parent.width
                                visible: composerModel.hasPoll
                                poll: composerModel.poll
                            }
                            Item {
                                objectName: "composer-place"
                                width: parent.width
                                height: 160
                                visible: composerModel.hasPlace

                                LocationMap {
                                    id: map

                                    anchors.fill: parent
                                    visible: composerModel.hasPlace
                                    lat: page.place.lat !== undefined ? page.place.lat : 0
                                    lng: page.place.lng !== undefined ? page.place.lng : 0
                                    zoom: 16
                                }
                                CloseDot {
                                    radius: 14
                                    anchors.top: parent.top
                                    anchors.topMargin: 8
                                    anchors.right: parent.right
                                    anchors.rightMargin: 8
                                    tip: S.t("Delete", "حذف")
                                    onUsed: composerModel.clearPlace()
                                }
                            }
                            QuoteCard {
                                width: parent.width
                                visible: composerModel.quoting
                                quote: composerModel.quoting ? composerModel.quoteCard : null
                                tappable: false
                            }
                        }
                    }
                }
            }
            Item {
                id: toolbar

                width: parent.width
                height: 52

                Rectangle {
                    width: parent.width
                    height: 1
                    color: Theme.tokens.separator
                }
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Tool {
                        objectName: "post-media"
                        icon: "image"
                        label: S.t("Add photos or video", "افزودن عکس یا ویدیو")
                        on: composerModel.canMedia
                        onUsed: composerModel.pickMedia()
                    }
                    Tool {
                        objectName: "post-poll"
                        icon: "poll"
                        label: S.t("Poll", "نظرسنجی")
                        on: composerModel.canPoll
                        onUsed: composerModel.addPoll()
                    }
                    Tool {
                        id: emojiTool

                        objectName: "post-emoji"
                        icon: "sentiment_satisfied"
                        label: S.t("Emoji", "ایموجی")
                        onUsed: {
                            const at = emojiTool.mapToItem(null, emojiTool.width / 2, 0)
                            Pickers.pickEmoji(emojiTool, at).then(emoji => {
                                if (!emoji)
                                    return
                                const start = field.selectionStart
                                const end = field.selectionEnd
                                if (start >= 0 && end >= start && end <= field.length) {
                                    field.remove(start, end)
                                    field.insert(start, emoji)
                                    field.cursorPosition = start + emoji.length
                                } else {
                                    field.insert(field.length, emoji)
                                    field.cursorPosition = field.length
                                }
                                field.forceActiveFocus()
                            })
                        }
                    }
                    Tool {
                        objectName: "post-place"
                        icon: "location_on"
                        label: S.t("Location", "موقعیت مکانی")
                        on: composerModel.canPlace
                        onUsed: composerModel.addPlace()
                    }
                }
                Ring {
                    objectName: "post-ring"
                    width: 22
                    height: 22
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    value: composerModel.length / composerModel.limit
                    color: composerModel.over ? Theme.tokens.danger : Theme.tokens.accent
                }
            }
        }
    }
    Loader {
        id: pickerFace

        objectName: "composer-picker"
        width: parent.width
        height: page.dialog ? Math.min(page.height, 560) : parent.height
        x: (1 - page.face) * page.slide
        opacity: page.face
        visible: opacity > 0
        active: composerModel.picking || page.face > 0
        // Made anew each time the picker opens (a fresh list and an empty search).
        source: active ? "qrc:/Quorel/Features/Feed/PostTargetPicker.qml" : ""
        onLoaded: {
            const picker = item as PostTargetPicker
            picker.current = Qt.binding(() => composerModel.targetJson)
            picker.picked.connect(index => composerModel.pickTarget(picker.targets, index))
            picker.back.connect(() => composerModel.endPicking())
        }
    }
}
