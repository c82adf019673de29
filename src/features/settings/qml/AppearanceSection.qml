pragma ComponentBehavior: Bound

import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Settings

// The appearance section of the appearance page, four groups under small headings: the accent
// swatches, the chat backgrounds, the two message styles and the text size.
ListSection {
    id: section

    required property SettingsPrefsModel prefs

    header: S.t("Appearance", "ظاهر")

    // A group: a small bold heading over its controls.
    component Group: Column {
        property alias heading: headingText.text
        property alias trailingText: trailingLabel.text

        width: parent ? parent.width : 0
        topPadding: 12
        bottomPadding: 14
        spacing: 10

        Item {
            x: 14
            width: parent.width - 28
            height: headingText.implicitHeight

            Text {
                id: headingText

                width: parent.width - trailingLabel.implicitWidth - 8
                textFormat: Text.PlainText
                font: Theme.ts(13, 700)
                color: Theme.tokens.textHeading
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
            }
            Text {
                id: trailingLabel

                anchors.right: parent.right
                textFormat: Text.PlainText
                font: Theme.ts(13, 600)
                color: Theme.tokens.accent
            }
        }
    }

    Group {
        heading: S.t("Accent colour", "رنگ اصلی")

        Flow {
            x: 14
            width: parent.width - 28
            spacing: 12

            Repeater {
                model: section.prefs.swatches

                AccentSwatch {
                    required property var modelData
                    required property int index

                    objectName: "accent-" + index
                    label: modelData.label
                    colour: modelData.colour
                    sweep: modelData.isDefault
                    chosen: index === section.prefs.accentIndex
                    onTapped: section.prefs.chooseAccent(index)
                }
            }
        }
    }

    Group {
        heading: S.t("Chat background", "پس\u200cزمینه\u200cی گفتگو")

        // A list rather than a row in a flickable: it starts at the start side in either
        // direction of text.
        ListView {
            objectName: "wallpaperStrip"
            width: parent.width
            height: 120
            orientation: ListView.Horizontal
            spacing: 10
            leftMargin: 14
            rightMargin: 14
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: section.prefs.wallpapers

            delegate: WallpaperTile {
                required property string modelData

                objectName: "wallpaper-" + modelData
                name: modelData
                chosen: modelData === section.prefs.wallpaper
                onTapped: section.prefs.chooseWallpaper(modelData)
            }
        }
    }

    Group {
        heading: S.t("Message style", "سبک پیام\u200cها")

        Row {
            id: styles

            x: 14
            width: parent.width - 28
            spacing: 12

            MessageStyleTile {
                objectName: "style-bubbles"
                width: (styles.width - styles.spacing) / 2
                messageStyle: "bubbles"
                label: S.t("Bubbles", "حبابی")
                wallpaper: section.prefs.wallpaper
                chosen: section.prefs.messageStyle === "bubbles"
                onTapped: section.prefs.chooseMessageStyle("bubbles")
            }
            MessageStyleTile {
                objectName: "style-compact"
                width: (styles.width - styles.spacing) / 2
                messageStyle: "compact"
                label: S.t("Minimal", "مینیمال")
                wallpaper: section.prefs.wallpaper
                chosen: section.prefs.messageStyle === "compact"
                onTapped: section.prefs.chooseMessageStyle("compact")
            }
        }
    }

    Group {
        heading: S.t("Text size", "اندازه\u200cی متن")
        trailingText: section.prefs.textScaleLabel

        Item {
            x: 14
            width: parent.width - 28
            height: 32

            Text {
                id: small

                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: "A"
                textFormat: Text.PlainText
                font: Theme.plain(13)
                color: Theme.tokens.textSecondary
            }
            TextSizeSlider {
                objectName: "text-size"
                anchors.left: small.right
                anchors.right: large.left
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                from: section.prefs.textScaleMin
                to: section.prefs.textScaleMax
                stepSize: section.prefs.textScaleStep
                value: section.prefs.textScale
                onMoved: section.prefs.chooseTextScale(value)
            }
            Text {
                id: large

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "A"
                textFormat: Text.PlainText
                font: Theme.plain(20)
                color: Theme.tokens.textSecondary
            }
        }
    }
}
