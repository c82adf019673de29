#pragma once

// What a tile of the explore grid shows (pure). A tile is one post, drawn on black: the
// post's cover picture when it has one the server made ("m" size, over its blurred inline
// preview), else a video's inline preview, else the post's tint (a diagonal gradient of two
// colours, the same for the post wherever it shows) carrying the post's text when it is no
// video. Videos have a play icon; every tile has its view count.
//
//   const ExploreTint tint = exploreTintOf(*post);          // the viewer darkens the same pair
//   rows_.setRows(exploreTiles(state.posts, absolute, fa));  // keyed "12/340#0", "12/340#1"

#include <QColor>
#include <QList>
#include <QSharedPointer>
#include <QString>

#include <functional>

namespace quorel {

class Post;

/// The colour pair that stands in for a post without a picture.
struct ExploreTint
{
  QColor first;
  QColor second;

  bool operator==(const ExploreTint&) const = default;
};

/// The palette's index for a post: (room id + seq) modulo 5, never negative.
int exploreTintIndex(qint64 roomId, qint64 seq);
/// The post's tint.
ExploreTint exploreTintOf(const Post& post);

struct ExploreTile
{
  /// The post's key and its occurrence in the list ("12/340#0"): a post may come twice.
  QString key;
  QSharedPointer<Post> post;
  /// "picture" (a cover over its preview), "preview" (a video's inline preview alone),
  /// "text" (the text on the tint) or "tint" (the bare tint).
  QString kind;
  bool video = false;
  /// The cover's sized ("m") absolute address; "" unless `kind` is "picture".
  QString picture;
  /// The cover's inline preview as sent; "" for none.
  QString preview;
  ExploreTint tint;
  /// The body as plain text ("" unless `kind` is "text") and its writing direction.
  QString text;
  bool rightToLeft = false;
  /// The view count in a few characters (never below 0).
  QString views;

  bool operator==(const ExploreTile&) const = default;
};

/// Makes a server-relative address absolute; empty while there is no server client, when
/// tiles keep to previews and tints.
using ExploreAbsolute = std::function<QString(const QString&)>;

/// The tile of `post` (its key left empty).
ExploreTile exploreTile(const QSharedPointer<Post>& post, const ExploreAbsolute& absolute, bool fa);
/// The tiles of `posts` in order, keyed by post and occurrence.
QList<ExploreTile> exploreTiles(const QList<QSharedPointer<Post>>& posts,
                                const ExploreAbsolute& absolute, bool fa);

/// Whether the grid is within 600 pixels of its end (offset past the extent minus 600).
bool exploreNearEnd(double offset, double maxExtent);

} // namespace quorel
