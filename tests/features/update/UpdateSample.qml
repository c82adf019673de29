import QtQuick
import Quorel.Ui
import Quorel.Features.Update

// The update card or "What's new" open over a plain page, for screenshots.
Rectangle {
    id: page

    property string show: "card"

    width: 520
    height: 720
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    UpdatePill {
        objectName: "pill"
        x: 16
        y: 16
    }
    UpdateDialog {
        id: card

        objectName: "card"
    }
    WhatsNewDialog {
        id: whatsNew

        objectName: "whatsNew"
        buildVersion: "26.7.0"
        notes: [
            { version: "26.7.0", date: new Date(2026, 6, 1), sections: [
                { title: "Added", tone: "added", items: ["Voice chats in channels", "A longer item that wraps over more than one line to show how the text sits under itself"] },
                { title: "Fixed", tone: "fixed", items: ["Sending stickers from the panel"] } ] },
            { version: "26.6.2", date: null, sections: [
                { title: "", tone: "other", items: ["Faster start"] } ] }
        ]
    }
}
