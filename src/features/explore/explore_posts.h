#pragma once

// ExplorePosts: the posts handed from a card to the page it opens. A card or the post menu puts
// the post it shows under its key just before it goes to the post's page, which takes it from
// here and opens without loading it again. Entries stay for the window's life.
//
//   scope.read(explorePostsProvider).put(post);                 // then appGo(postPath(...))
//   QSharedPointer<Post> shown = scope.read(explorePostsProvider).find(u"12/340"_s);

#include "base/scope.h"

#include <QHash>
#include <QSharedPointer>
#include <QString>

namespace quorel {

class Post;

class ExplorePosts
{
public:
  /// Keeps `post` under its key ("room/seq"), in place of one kept there before.
  void put(const QSharedPointer<Post>& post);
  /// The post kept under `key`, or null.
  QSharedPointer<Post> find(const QString& key) const { return posts_.value(key); }
  qsizetype size() const { return posts_.size(); }

private:
  QHash<QString, QSharedPointer<Post>> posts_;
};

/// One per window.
extern const Provider<ExplorePosts> explorePostsProvider;

} // namespace quorel
