import QtQuick
import Quorel.Ui
import Quorel.Kit

// A settings row: an icon (a palette tile, or a plain icon in `color`) or a leading view, the
// title and an optional subtitle, an optional trailing view and a chevron. The row reacts to
// the pointer only when it has a `tapped` handler and is not disabled.
//
//   ListItem { title: S.t("Language", "زبان"); icon: "language"; chevron: true
//              onTapped: Nav.push(row, languagePage) }
//   ListItem { title: S.t("Log out", "خروج"); icon: "logout"; color: Theme.tokens.danger }
Item {
    id: row

    property string title
    property string subtitle
    property string icon
    /// A view taking the place of the icon.
    property Component leading: null
    /// Views at the end of the row.
    property alias trailing: trailingRow.data
    property bool chevron: false
    property bool selected: false
    property bool disabled: false
    /// The title's and icon's colour; none (transparent) keeps the text colour and tiles.
    property color color: "transparent"
    property real minHeight: 48
    /// Set by the section: the card's corner radius at the row's top and bottom.
    property real cornerTop: 0
    property real cornerBottom: 0
    readonly property bool hasColor: color.a > 0
    readonly property color ink: hasColor ? color : Theme.tokens.text
    readonly property bool interactive: !disabled && Nav.hasHandler(row, "tapped()")
    signal tapped

    width: parent ? parent.width : implicitWidth
    implicitWidth: 360
    implicitHeight: Math.max(minHeight + (subtitle !== "" ? 8 : 0),
                             Math.max(startBox.height, texts.implicitHeight, trailingRow.implicitHeight,
                                      chevronIcon.visible ? 22 : 0) + 12)
    opacity: disabled ? 0.4 : 1
    Accessible.role: interactive ? Accessible.Button : Accessible.StaticText
    Accessible.name: subtitle !== "" ? title + ", " + subtitle : title
    Accessible.onPressAction: if (row.interactive) row.tapped()

    // Selected, hovered and pressed fills, rounded where the row meets the card's corners.
    Item {
        anchors.fill: parent
        visible: row.selected || mouse.containsMouse || mouse.pressed

        Rectangle {
            id: fill

            anchors.fill: parent
            radius: Math.max(row.cornerTop, row.cornerBottom)
            color: mouse.pressed ? Qt.tint(Theme.tokens.hover, Qt.rgba(0, 0, 0, 0.04))
                                 : (mouse.containsMouse ? Theme.tokens.hover
                                                        : Qt.rgba(Theme.tokens.accent.r, Theme.tokens.accent.g,
                                                                  Theme.tokens.accent.b, 0.12))
        }
        Rectangle {
            visible: fill.radius > 0 && row.cornerTop === 0
            width: parent.width
            height: Math.min(parent.height / 2, fill.radius)
            color: fill.color
        }
        Rectangle {
            visible: fill.radius > 0 && row.cornerBottom === 0
            y: parent.height - height
            width: parent.width
            height: Math.min(parent.height / 2, fill.radius)
            color: fill.color
        }
    }

    Item {
        id: startBox

        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: row.leading ? leadingView.implicitWidth : (row.icon !== "" ? 30 : 0)
        height: row.leading ? leadingView.implicitHeight : (row.icon !== "" ? 30 : 0)

        Loader {
            id: leadingView

            sourceComponent: row.leading
        }
        IconTile {
            visible: !row.leading && row.icon !== "" && !row.hasColor
            icon: visible ? row.icon : ""
            size: 30
        }
        Icon {
            visible: !row.leading && row.icon !== "" && row.hasColor
            anchors.centerIn: parent
            name: row.icon
            variant: "round"
            size: 22
            color: row.ink
        }
    }

    Column {
        id: texts

        anchors.left: startBox.right
        anchors.leftMargin: row.leading ? 12 : (row.icon !== "" ? 14 : 0)
        anchors.right: trailingRow.left
        anchors.rightMargin: trailingRow.implicitWidth > 0 ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter

        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            font: Theme.ts(15.5, 500)
            color: row.ink
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            visible: row.subtitle !== ""
            width: parent.width
            text: row.subtitle
            textFormat: Text.PlainText
            font: Theme.ts(14)
            color: Theme.tokens.textSecondary
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }
    }

    MouseArea {
        id: mouse

        anchors.fill: parent
        enabled: row.interactive
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }

    Row {
        id: trailingRow

        anchors.right: chevronIcon.visible ? chevronIcon.left : parent.right
        anchors.rightMargin: chevronIcon.visible ? 8 : 12
        anchors.verticalCenter: parent.verticalCenter
        height: childrenRect.height
    }
    Icon {
        id: chevronIcon

        visible: row.chevron
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        // The icon font turns directional icons round in a right-to-left layout, so this
        // points towards the end edge in both.
        name: "chevron_right"
        variant: "round"
        size: 22
        color: Theme.tokens.textHint
    }
}
