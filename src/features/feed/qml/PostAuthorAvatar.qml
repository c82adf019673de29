import QtQuick
import Quorel.Features.Feed
import Quorel.Ui

// The 44-px avatar of a post's author, used inside a community's own page: the person's name
// and photo as the local database knows them (the post's author name until then); a tap opens
// the author's profile.
//
//   PostAuthorAvatar { post: card.post }
Avatar {
    id: avatar

    property var post
    readonly property var author: view.author

    objectName: "post-author-avatar"
    size: 44
    name: avatar.author.name ?? ""
    imageUrl: avatar.author.imageUrl ?? ""
    seed: avatar.author.seed
    tappable: avatar.author.tappable === true
    onTapped: view.openAuthor()

    PostViewModel {
        id: view

        post: avatar.post
    }
}
