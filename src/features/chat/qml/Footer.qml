import QtQuick
import Quorel.Features.Chat
import Quorel.Ui

// The marks and time at the foot of a framed message, on one line as small as they are: star,
// pin, "edited", the time and, on the user's own messages, the delivery mark.
//
//   Footer { message: model; mine: model.mine; read: model.read; local: model.seq < 0 }
Row {
    id: footer

    /// The message's fields as the message rows name them (createdAt, state, starred, ...).
    property var message: ({})
    /// Drawn as the user's own message: the delivery mark follows the time.
    property bool mine: false
    property bool read: false
    property bool local: false

    readonly property string mark: BubbleParts.deliveryMark(mine, message.state ?? 0, local, read)
    readonly property bool edited: !!message.editedAt && !message.deleted
    // The marks are centred on the line of the texts (the time's line height adds room below).
    readonly property real lineCentre: metrics.height / 2

    FontMetrics {
        id: metrics

        font: Theme.ts(12)
    }

    Icon {
        objectName: "footerStar"
        visible: !!footer.message.starred
        y: footer.lineCentre - height / 2
        // Hidden marks shape no glyphs.
        name: visible ? "star" : ""
        size: 13
        color: Theme.tokens.warning
    }
    Item {
        visible: !!footer.message.starred
        width: 4
        height: 1
    }
    Icon {
        objectName: "footerPin"
        visible: !!footer.message.pinnedAt
        y: footer.lineCentre - height / 2
        name: visible ? "push_pin" : ""
        size: 13
        color: Theme.tokens.pinned
    }
    Item {
        visible: !!footer.message.pinnedAt
        width: 4
        height: 1
    }
    Text {
        objectName: "footerEdited"
        visible: footer.edited
        text: visible ? S.t("edited", "ویرایش شده") + " " : ""
        textFormat: Text.PlainText
        font: Theme.ts(12)
        color: "#9EA2A8"
    }
    Text {
        objectName: "footerTime"
        text: footer.message.createdAt ? Calendar.time(footer.message.createdAt) : ""
        textFormat: Text.PlainText
        font: Theme.ts(12)
        lineHeight: 1.3
        color: "#9EA2A8"
    }
    Item {
        visible: footer.mark !== ""
        width: 4
        height: 1
    }
    Icon {
        objectName: "footerMark"
        visible: footer.mark !== ""
        y: footer.lineCentre - height / 2
        name: footer.mark === "failed" ? "error" : footer.mark === "clock" ? "schedule"
            : footer.mark === "read" ? "done_all" : footer.mark === "" ? "" : "done"
        size: footer.mark === "clock" ? 13 : 14
        color: footer.mark === "failed" ? Theme.tokens.failed
            : footer.mark === "read" ? Theme.tokens.ticksRead : Theme.tokens.ticks
    }
}
