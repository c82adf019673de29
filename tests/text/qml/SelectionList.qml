import QtQuick
import Quorel.Ui
import Quorel.Text

// A chat-like list drawn from the bottom up, with one selection over it: each row a bubble
// with a name, a message text and a time. Row "m<n>" is the n-th oldest; index 0 is the newest.
Rectangle {
    id: root

    property int count: 30

    width: 420
    height: 400
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    function bodyOf(n) {
        if (n === root.count - 2)
            return S.t("Three rows **selected** in one drag", "سه ردیف **انتخاب** با یک کشیدن");
        if (n === root.count - 1)
            return S.t("The middle one, with a _second_ line\nbelow it, for @sara",
                       "ردیف میانی، با خط _دوم_\nدر زیر آن، برای @sara");
        if (n === root.count)
            return S.t("And the newest of them ||all||", "و تازه‌ترین ||همه||");
        return S.t("Message number " + n + " of the list", "پیام شمارهٔ " + n + " فهرست");
    }

    function removeRows(index, count) {
        rows.remove(index, count);
    }

    function addNewest(key, body) {
        rows.insert(0, { key: key, name: "Sara", body: body, reply: "", time: "13:00" });
    }

    ListModel {
        id: rows

        objectName: "rows"
        Component.onCompleted: {
            for (let n = root.count; n >= 1; --n)
                append({ key: "m" + n, name: n % 2 ? "Sara" : "سارا", body: root.bodyOf(n),
                         reply: n === root.count - 1 ? S.t("A reply preview", "پیش‌نمایش پاسخ") : "",
                         time: "12:" + (n < 10 ? "0" : "") + n });
        }
    }

    SelectionArea {
        id: area

        objectName: "area"
        anchors.fill: parent
        model: rows
        keyRole: "key"
        reversed: true
        flickable: list
        color: Theme.tokens.selection

        ListView {
            id: list

            objectName: "list"
            anchors.fill: parent
            verticalLayoutDirection: ListView.BottomToTop
            model: rows
            spacing: 6
            topMargin: 8
            bottomMargin: 8

            delegate: Rectangle {
                id: bubble

                required property string key
                required property string name
                required property string body
                required property string reply
                required property string time

                objectName: "row-" + key
                SelectionArea.key: key
                x: 16
                width: ListView.view.width - 64
                height: column.height + 12
                radius: 14
                color: Theme.tokens.peerBubble

                Column {
                    id: column

                    x: 12
                    y: 6
                    width: parent.width - 24
                    spacing: 2

                    Text {
                        objectName: "name"
                        text: bubble.name
                        textFormat: Text.PlainText
                        font: Theme.ts(13, 600)
                        color: Theme.tokens.senderName
                    }
                    // A region left out, as a reply preview is.
                    MessageText {
                        objectName: "reply"
                        visible: bubble.reply !== ""
                        SelectionArea.excluded: true
                        width: parent.width
                        body: bubble.reply
                        color: Theme.tokens.senderName
                        size: 13
                    }
                    MessageText {
                        objectName: "body"
                        width: parent.width
                        body: bubble.body
                        color: Theme.tokens.peerBubbleText
                    }
                    Text {
                        objectName: "time"
                        anchors.right: parent.right
                        text: bubble.time
                        textFormat: Text.PlainText
                        font: Theme.ts(11)
                        color: Theme.tokens.metaText
                    }
                }
            }
        }
    }

    // Drawn over the list from outside the selection, as a chat's header is.
    Rectangle {
        objectName: "header"
        width: parent.width
        height: 36
        color: Theme.tokens.card
        opacity: 0.92

        MouseArea {
            anchors.fill: parent
        }
    }
}
