import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Business

// A window's frame for the business sheets and menus: the test opens the week sheet and the
// type picker from `asker`, which it may take away meanwhile.
Rectangle {
    id: root

    property var answer: "none"
    property Item asker: askerItem

    width: 1200
    height: 760
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    function openHours(hours) {
        Business.showHoursSheet(root.asker, hours, Business.hoursStatus(S.localeName, hours))
            .then(a => root.answer = a === undefined ? "closed" : a);
    }
    function pick(guilds) {
        Business.pickGuild(root.asker, guilds).then(type => root.answer = type === undefined ? "nothing" : type);
    }
    function dropAsker() {
        askerItem.destroy();
    }

    NavigatorHost {
        anchors.fill: parent
        initialPage: Component { Item {} }
    }
    Item {
        id: askerItem

        width: 10
        height: 10
    }
}
