import QtQuick
import Quorel.Features.Feed
import Quorel.Ui

// The post at the top of the comments sheet: the room's avatar and the larger header, the
// reply line, the text at 16 px and the time line, then a divider. No extras, no action bar.
//
//   PostDetails { width: sheet.width; post: sheet.post }
Item {
    id: details

    property var post

    implicitHeight: column.implicitHeight + 1

    PostCardModel {
        id: cardModel

        post: details.post
    }

    Column {
        id: column

        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16

        Item {
            width: column.width
            height: Math.max(44, header.implicitHeight)

            Avatar {
                id: avatar

                readonly property var roomAvatar: cardModel.roomAvatar
                anchors.left: parent.left
                size: 44
                name: roomAvatar.name ?? ""
                imageUrl: roomAvatar.imageUrl ?? ""
                tappable: true
                onTapped: cardModel.openPostHome()
            }
            PostHeader {
                id: header

                anchors.left: avatar.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                post: details.post
                details: true
            }
        }
        ReplyLine {
            width: column.width
            card: cardModel
        }
        Item {
            visible: cardModel.body !== ""
            width: column.width
            height: visible ? detailsBody.height + 10 : 0

            PostBody {
                id: detailsBody

                y: 10
                width: parent.width
                card: cardModel
                size: 16
            }
        }
        PostTime {
            width: column.width
            post: details.post
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.tokens.separator
    }
}
