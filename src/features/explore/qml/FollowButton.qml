import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Explore

// The follow or join control of a profile: "Follow" (filled; disabled while `busy`) runs
// `follow`; "Following" (outlined) opens the follow menu of the room, after which an unfollow
// tells `changed`.
//
//   FollowButton { roomId: 12; following: true; busy: page.busy; onFollow: ...; onChanged: ... }
Rectangle {
    id: button

    property real roomId: 0
    property bool following: false
    property bool busy: false
    property bool community: false
    /// Without the stadium's 96 px floor (a share of the buttons row).
    property real minWidth: 96

    signal follow
    signal changed

    /// The menu of the followed room: Add to chats, Open channel, Unfollow or Leave community.
    function showFollowMenu() {
        const entries = menu.entries()
        if (entries.length === 0)
            return
        Nav.showActions(button, entries).then(id => {
            if (id !== undefined && menu)
                menu.choose(id)
        })
    }

    objectName: following ? "profile-following" : "profile-follow"
    implicitWidth: Math.max(minWidth, label.implicitWidth + 32)
    implicitHeight: 40
    radius: height / 2
    opacity: !following && busy ? 0.55 : 1
    color: following ? "transparent" : Theme.tokens.accent
    border.width: following ? 1 : 0
    border.color: Theme.tokens.separator

    FollowMenuModel {
        id: menu

        roomId: button.roomId
        following: button.following
        community: button.community
        onUnfollowed: button.changed()
    }
    Text {
        id: label

        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 16)
        text: button.following ? (button.community ? S.t("Joined", "عضو هستید") : S.t("Following", "دنبال می\u200cکنید"))
                               : (button.community ? S.t("Join", "پیوستن") : S.t("Follow", "دنبال کردن"))
        textFormat: Text.PlainText
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
        horizontalAlignment: Text.AlignHCenter
        color: button.following ? Theme.tokens.text : Theme.tokens.textOnAccent
        font: Theme.ts(14.5, 700)
    }
    TapHandler {
        enabled: button.following || !button.busy
        onTapped: button.following ? button.showFollowMenu() : button.follow()
    }
}
