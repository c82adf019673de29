import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Pickers

// The pickers over the window's navigator: the test opens the emoji picker at a point or as a
// sheet and the day picker as a dialog, and reads the answer.
Item {
    id: root

    property var answer: "none"
    width: 820
    height: 600
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    function emojiAt(x, y) {
        Pickers.pickEmoji(root, Qt.point(x, y)).then(e => root.answer = e === undefined ? "dismissed" : e);
    }
    function emojiSheet() {
        Pickers.pickEmoji(root).then(e => root.answer = e === undefined ? "dismissed" : e);
    }
    function days(initial, lastNow) {
        const options = { initial: initial };
        if (lastNow)
            options.last = new Date();
        Pickers.showDayPicker(root, options).then(d => root.answer = d === undefined ? "dismissed" : d);
    }

    NavigatorHost {
        anchors.fill: parent
        initialPage: Component {
            Rectangle {
                color: Theme.tokens.backgroundAlt
            }
        }
    }
}
