import QtQuick
import Quorel.Ui

// Avatars (initials on their gradients, presence dots, a call badge, a photo from the
// network), name lines with badges, the product's marks, outside logos and a blurred preview.
Rectangle {
    id: page

    // Set by the test: a picture on the loopback server.
    property string photo
    readonly property alias photoShown: photoAvatar.photoReady

    width: 440
    height: 470
    color: Theme.tokens.background
    LayoutMirroring.enabled: S.rtl
    LayoutMirroring.childrenInherit: true

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        Row {
            spacing: 12

            Avatar { name: "Ali"; size: 48 }
            Avatar { name: "Sara"; size: 48; online: true; presence: "online" }
            Avatar { name: "John Smith"; size: 48; online: true; presence: "busy" }
            Avatar { name: "علی"; size: 48; online: true; presence: "away" }
            Avatar { name: ""; size: 48; online: true; presence: "invisible" }
            Avatar {
                id: photoAvatar

                name: "Photo"
                imageUrl: page.photo
                size: 48
                inCall: true
            }
        }

        Row {
            spacing: 12

            Avatar { name: "Reza"; size: 32; online: true; presence: "busy" }
            Avatar { name: "Maryam"; size: 32; online: true }
            Avatar { name: "Feed"; size: 32; seed: -12 }
            Avatar { name: "Broken"; size: 32; imageUrl: "http://127.0.0.1:1/none.jpg" }
        }

        NameLine {
            width: 200
            displayName: S.t("Quorel support bot", "ربات پشتیبانی کوئورل")
            bot: true
            verified: "blue"
            font: Theme.ts(15, 600)
            color: Theme.tokens.textHeading
        }

        NameLine {
            width: 280
            displayName: S.t("A very long name that will not fit beside its badge at all", "نامی بسیار بلند که کنار نشانش جا نمی‌شود و کوتاه می‌شود")
            verified: "gold"
        }

        Row {
            spacing: 6

            Text {
                text: S.t("Shop", "فروشگاه")
                font: Theme.ts(14, 600)
                color: Theme.tokens.text
            }
            BusinessBadgeIcon { code: "identity" }
            BusinessBadgeIcon { code: "reviewed" }
            BusinessBadgeIcon { code: "licensed" }
            BusinessBadgeIcon { code: "trusted" }
            BusinessBadgeIcon { code: "official" }
            BusinessBadgeIcon { code: "vip" }
            RoomTypeIcon { roomKind: "channel"; size: 18 }
            RoomTypeIcon { roomKind: "group"; size: 18 }
            RoomTypeIcon { roomKind: "community"; size: 18 }
        }

        Row {
            spacing: 16

            BrandMark { size: 56 }
            BrandTypography { anchors.verticalCenter: parent.verticalCenter }
            BrandLogo { brand: "instagram"; size: 32; anchors.verticalCenter: parent.verticalCenter }
            BrandLogo { brand: "whatsapp"; size: 32; anchors.verticalCenter: parent.verticalCenter }
            BrandLogo { brand: "telegram"; size: 32; anchors.verticalCenter: parent.verticalCenter }
        }

        PreviewedImage {
            width: 200
            height: 120
            preview: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAABgAAAAQCAIAAACDRijCAAACuUlEQVR4nA3MEdOHMADA4ZfzOM/jPI/zOIiWRLPddTfqgtlo0EXdBZPfaNI4zvsA7//5AM/f30g2ko8UI+VINVKPNCPtSDfSjwwj04gcWUa2ETuyj1wjYeQeeUbekW/k70+QCXJBISgFlaAWNIJW0Al6wSCYBFKwCDaBFeyCSxAEt+ARvIJP/KKZbCafKWbKmWqmnmlm2plupp8ZZqYZObPMbDN2Zp+5ZsLMPfPMvDPf/IskmSSXFJJSUklqSSNpJZ2klwySSSIli2STWMkuuSRBckseySv55C9SZIpcUShKRaWoFY2iVXSKXjEoJoVULIpNYRW74lIExa14FK/iU79Ik2lyTaEpNZWm1jSaVtNpes2gmTRSs2g2jdXsmksTNLfm0byaT/+ilWwlXylWypVqpV5pVtqVbqVfGVamFbmyrGwrdmVfuVbCyr3yrLwr3/qLDJkhNxSG0lAZakNjaA2doTcMhskgDYthM1jDbrgMwXAbHsNr+MwvsmSW3FJYSktlqS2NpbV0lt4yWCaLtCyWzWItu+WyBMtteSyv5bO/yJE5ckfhKB2Vo3Y0jtbROXrH4Jgc0rE4Nod17I7LERy343G8js/9ooPsID8oDsqD6qA+aA7ag+6gPxgOpgN5sBxsB/ZgP7gOwsF98By8B9/xi06yk/ykOClPqpP6pDlpT7qT/mQ4mU7kyXKyndiT/eQ6CSf3yXPynnznL/JkntxTeEpP5ak9jaf1dJ7eM3gmj/Qsns1jPbvn8gTP7Xk8r+fzvyiQBfJAESgDVaAONIE20AX6wBCYAjKwBLaADeyBKxACd+AJvIEv/KJIFskjRaSMVJE60kTaSBfpI0NkisjIEtkiNrJHrkiI3JEn8ka++IsSWSJPFIkyUSXqRJNoE12iTwyJKSETS2JL2MSeuBIhcSeexJv4Ev8JK9x/NTw5YgAAAABJRU5ErkJggg=="
        }
    }
}
