import QtQuick
import Quorel.Ui

// A tab's icon by its name in the tab table, or its bot's avatar when the name is empty.
Item {
    id: tabIcon

    /// "calendar", "tasks", "board", "notes", "files", "chart", "invoice", "form", "link",
    /// "apps" (any other name), or "" for the avatar.
    property string name
    /// An icon of the font by its own name, instead of a tab's (the strip's "Chat").
    property string glyph
    property real size: 17
    property string avatarName
    property string avatarUrl
    property color color: Theme.tokens.text

    readonly property var glyphs: ({
        calendar: "calendar_month",
        tasks: "checklist",
        board: "view_kanban",
        notes: "description",
        files: "folder",
        chart: "bar_chart",
        invoice: "receipt_long",
        form: "assignment",
        link: "link",
        apps: "apps"
    })

    width: size
    height: size

    Icon {
        objectName: "room-tab-glyph"
        visible: tabIcon.name !== "" || tabIcon.glyph !== ""
        anchors.fill: parent
        name: tabIcon.glyph !== "" ? tabIcon.glyph : (tabIcon.glyphs[tabIcon.name] || "apps")
        variant: "round"
        size: tabIcon.size
        color: tabIcon.color
    }
    Avatar {
        objectName: "room-tab-avatar"
        visible: tabIcon.name === "" && tabIcon.glyph === ""
        anchors.fill: parent
        size: tabIcon.size
        name: tabIcon.avatarName
        imageUrl: tabIcon.avatarUrl
    }
}
