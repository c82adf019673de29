import QtQuick
import Quorel.Ui
import Quorel.Kit
import Quorel.Features.Feed
import Quorel.Features.Update
import Quorel.Features.Stories

// The header row of the chats list (56 high): on narrow windows the user's avatar, the word
// mark announced as the "Chats" heading, then the new-version pill, the new-post button with
// its menu, and the contacts and new-room buttons. (This desktop program is itself the native
// application, so the header has no button that offers one.)
Item {
    id: header

    property bool wide: false
    property string profileName
    property string profileImage

    signal avatarPressed
    signal contactsPressed
    signal newRoomPressed

    function postMenu() {
        const corner = post.mapToItem(null, post.width / 2, post.height)
        Nav.showActions(post, [
            { label: S.t("Story", "استوری"), icon: "auto_stories", id: "story",
              onTap: () => StoryEditorOpener.open() },
            { label: S.t("New post", "پست جدید"), icon: "edit_note", id: "post",
              onTap: () => Feed.openComposer(header) }
        ], { at: corner })
    }

    implicitHeight: 56

    Row {
        id: start

        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Avatar {
            objectName: "open-main-panel"
            visible: !header.wide && header.profileName !== ""
            anchors.verticalCenter: parent.verticalCenter
            size: 30
            name: header.profileName
            imageUrl: header.profileImage
            tappable: true
            onTapped: header.avatarPressed()
        }
        BrandTypography {
            anchors.verticalCenter: parent.verticalCenter
            height: 22
            color: Theme.tokens.textHeading
            Accessible.role: Accessible.Heading
            Accessible.name: S.t("Chats", "گفتگوها")
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        UpdatePill {
            objectName: "updatePill"
            anchors.verticalCenter: parent.verticalCenter
        }
        HeaderIcon {
            id: post

            objectName: "chats-new-post"
            icon: "add"
            tooltip: S.t("New post", "پست جدید")
            onPressed: header.postMenu()
        }
        HeaderIcon {
            objectName: "chats-contacts"
            icon: "people"
            tooltip: S.t("Contacts", "مخاطبین")
            onPressed: header.contactsPressed()
        }
        HeaderIcon {
            objectName: "chats-new-room"
            tooltip: S.t("Create new room", "ایجاد اتاق جدید")
            iconView: Component {
                ComposeIcon {
                    width: 24
                    height: 24
                }
            }
            onPressed: header.newRoomPressed()
        }
    }
}
