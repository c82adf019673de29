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

    objectName: "post-author-avatar"
    size: 44
    name: model.author.name ?? ""
    imageUrl: model.author.imageUrl ?? ""
    seed: model.author.seed
    tappable: model.author.tappable === true
    onTapped: model.openAuthor()

    PostViewModel {
        id: model

        post: avatar.post
    }
}
