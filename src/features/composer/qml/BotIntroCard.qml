import QtQuick
import Quorel.Ui

// The card "What can this bot do?" in a bot's empty chat, centred by its caller: on glass at most
// 340 wide, the bot's description picture in a 16:9 frame (rounded by 12; a picture that fails
// leaves nothing), the title in bold, and the bio as text the user can select and copy.
//
//   BotIntroCard { anchors.centerIn: parent; available: parent.width - 48; bio: intro.bio
//                  picture: intro.picture; backdrop: wallpaper }
Glass {
    id: card

    property string bio
    property string picture
    /// The widest the card may be (the room it has); never more than 340.
    property real available: 340

    objectName: "botIntro"
    width: Math.min(340, available)
    height: column.implicitHeight + 16 + 18
    radius: 20

    Column {
        id: column

        x: 18
        y: 16
        width: card.width - 36

        PreviewedImage {
            id: picture

            objectName: "botIntroPicture"
            visible: card.picture.length > 0 && !failed
            width: parent.width
            height: visible ? width * 9 / 16 : 0
            url: card.picture
            radius: 12
        }
        Item {
            width: 1
            height: picture.visible ? 12 : 0
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: S.t("What can this bot do?", "این ربات چه کارهایی می‌کند؟")
            font: Theme.ts(15, 700)
            color: Theme.tokens.textHeading
        }
        Item {
            width: 1
            height: 8
        }
        TextEdit {
            objectName: "botIntroBio"
            width: parent.width
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            text: card.bio
            font: Theme.ts(14)
            color: Theme.tokens.text
            selectionColor: Theme.tokens.selection
        }
    }
}
